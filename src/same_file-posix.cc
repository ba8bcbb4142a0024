#include "same_file.h"

#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>

bool is_same_file(std::FILE* in, const char* /*in_path*/,
                  const char* out_path) {
  struct stat input;
  struct stat output;
  // A file that cannot be looked up (one past what off_t holds, say) could
  // still be the input; only an output that is not there yet is surely not.
  if (fstat(fileno(in), &input) != 0)
    return true;
  if (stat(out_path, &output) != 0)
    return errno != ENOENT;
  return input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}
