// The Windows programs' entry, in place of MinGW-w64's start-up code: that
// comes prebuilt for the Pentium Pro, and runs a CMOV at every start.

#include <stdlib.h>

#include "system.h"

namespace {

// What msvcrt.dll's __wgetmainargs takes: the new handler's mode.
struct startup_info {
  int new_mode;
};

const int console_app = 1;            // run-time errors go to the console
const int expand_wildcards = 0;       // a name is taken as typed
const int no_room_for_arguments = 8;  // msvcrt.dll's R6008

}  // namespace

extern "C" {
// msvcrt.dll's, declared by no header for programs.
int __cdecl __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env,
                           int expand_wildcards, startup_info* info);
void __cdecl __set_app_type(int type);
void __cdecl _amsg_exit(int error);
// MinGW-w64's: runs the static constructors (the scan is chosen in one),
// and has exit run the destructors.
void __cdecl __main();

/// The programs' entry: the UTF-16 arguments as typed, the constructors run,
/// and the status handed to exit, which flushes and closes every stream.
// Windows enters with the stack aligned to 4 bytes, the SSE2 code's spills
// need 16.
__attribute__((force_align_arg_pointer, noreturn)) void torvex_start();
}

// __main registers the destructors here, as an EXE's start-up code would
// have it: msvcrt.dll's exit runs what _onexit holds.
int __cdecl atexit(void(__cdecl* function)()) {
  return _onexit(reinterpret_cast<_onexit_t>(function)) == 0 ? -1 : 0;
}

void torvex_start() {
  __set_app_type(console_app);
  int argc;
  wchar_t** argv;
  wchar_t** env;
  startup_info info = {0};
  if (__wgetmainargs(&argc, &argv, &env, expand_wildcards, &info) < 0)
    _amsg_exit(no_room_for_arguments);
  __main();
  exit(program_main(argc, argv));
}
