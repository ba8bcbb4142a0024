// A program entered as the Windows programs are, at torvex_start, whose run
// has msvcrt.dll report a run-time error: a failed assertion, which a
// console program shows on its standard error and a windowed one in a
// message box.

#include "system.h"

// msvcrt.dll's, which assert calls where NDEBUG is not defined.
extern "C" void __cdecl _assert(const char* message, const char* file, unsigned line);

int program_main(int, arg_char*[]) {
  _assert("the run-time error reported", "run_time_error.cc", 1);
  return 0;
}
