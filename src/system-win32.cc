#include "system.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

namespace {

// A console shows every character it is handed in UTF-16.  A file or a pipe
// gets the bytes that the system's own console commands write there.
void write_typed(const wchar_t* typed) {
  int length = static_cast<int>(wcslen(typed));
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode;
  if (GetConsoleMode(out, &mode) != 0) {
    std::fflush(stdout);
    DWORD written;
    WriteConsoleW(out, typed, static_cast<DWORD>(length), &written, 0);
    return;
  }
  UINT code_page = GetConsoleOutputCP();
  if (code_page == 0)  // no console at all
    code_page = GetOEMCP();
  int size = WideCharToMultiByte(code_page, 0, typed, length, 0, 0, 0, 0);
  if (size <= 0)
    return;
  char* bytes = static_cast<char*>(malloc(static_cast<std::size_t>(size)));
  if (bytes == 0)
    return;
  WideCharToMultiByte(code_page, 0, typed, length, bytes, size, 0, 0);
  std::fwrite(bytes, 1, static_cast<std::size_t>(size), stdout);
  free(bytes);
}

}  // namespace

const bool slash_options = true;

// Windows 95, 98 and ME set GetVersion's high bit; their Unicode file and
// console functions are there, but only to fail.
const char* unfit_system_line() {
  if ((GetVersion() & 0x80000000UL) == 0)
    return 0;
  static char line[96];
  sprintf(line, "Needs Windows NT, 2000, XP or later; %.8s for DOS runs on "
                "this Windows.\n", program_name);
  return line;
}

// A named pipe is a server's, not a file that a path makes.
bool is_fifo(const wchar_t*) { return false; }

std::FILE* open_file(const wchar_t* path, const char* mode) {
  wchar_t wide_mode[8];
  std::size_t i = 0;
  for (; mode[i] != 0 && i + 1 < sizeof wide_mode / sizeof *wide_mode; ++i)
    wide_mode[i] = static_cast<unsigned char>(mode[i]);
  wide_mode[i] = 0;
  return _wfopen(path, wide_mode);
}

void print_typed(const char* format, const wchar_t* typed) {
  const char* at = strstr(format, "%s");
  std::fwrite(format, 1, static_cast<std::size_t>(at - format), stdout);
  write_typed(typed);
  std::fputs(at + 2, stdout);
}
