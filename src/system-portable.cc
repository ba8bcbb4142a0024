#include "system.h"

// Files are named by the bytes typed, which the C library takes as they are.
std::FILE* open_file(const char* path, const char* mode) {
  return std::fopen(path, mode);
}

void print_typed(const char* format, const char* typed) {
  std::printf(format, typed);
}
