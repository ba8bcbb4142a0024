#include "system.h"

int main(int argc, char* argv[]) { return program_main(argc, argv); }

// Every system that this build's compiler targets runs it.
const char* unfit_system_line() { return 0; }

std::FILE* open_file(const char* path, const char* mode) {
  return std::fopen(path, mode);
}

void print_typed(const char* format, const char* typed) {
  std::printf(format, typed);
}
