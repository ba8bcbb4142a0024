#include "same_file.h"

#include <stdio.h>
#include <sys/stat.h>

bool is_same_file(std::FILE* in, const char* /*in_path*/,
                  const char* out_path) {
  struct stat input;
  struct stat output;
  // An output that cannot be looked up does not exist yet, or cannot be
  // opened either: it is not the input.
  return fstat(fileno(in), &input) == 0 && stat(out_path, &output) == 0 &&
         input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}
