#include "system.h"

#include <sys/stat.h>

int main(int argc, char* argv[]) { return program_main(argc, argv); }

// Every system that this build's compiler targets runs it.
const char* unfit_system_line() { return 0; }

const bool slash_options = false;

bool is_fifo(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISFIFO(info.st_mode);
}
