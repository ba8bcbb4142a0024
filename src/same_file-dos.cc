#include "same_file.h"

#include <stdlib.h>
#include <string.h>

// DOS has no inode numbers: the same file is the same full path, in any case.
// (A SUBST or JOIN drive, or a network path, can still name it otherwise.)
bool is_same_file(std::FILE* /*in*/, const char* in_path,
                  const char* out_path) {
  static char input[_MAX_PATH];
  static char output[_MAX_PATH];
  return _fullpath(input, in_path, _MAX_PATH) != 0 &&
         _fullpath(output, out_path, _MAX_PATH) != 0 &&
         _stricmp(input, output) == 0;
}
