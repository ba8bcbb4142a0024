/*
 * Hands arguments, paths and typed text on as plain bytes, unconverted.
 */
#include "platform.h"

int main(int argc, char* argv[]) { return torvex_main(argc, argv); }

std::FILE* open_file(const char* path, const char* mode) {
  return std::fopen(path, mode);
}

// `format` may consume no argument beyond one string.
void print_typed(const char* format, const char* typed) {
  std::printf(format, typed);
}

const char* header_address(const char* address) { return address; }
