#include "same_file.h"

#include <cstring>

#include "int21-dos.h"

namespace {

// DOS's TRUENAME names the longest path it resolves in 128 bytes.
char input[128];
char output[128];

// Sets `name` to DOS's own full name for `path` (DOS 3.0's TRUENAME: drive
// and folders spelled out, "." and ".." and SUBST and JOIN drives resolved,
// upper case); returns false when DOS finds the path malformed.
bool true_name(const char* path, char* name) {
  dos_registers r = {0x6000, 0, 0, 0, near_address(path), near_address(name)};
  return int21(r);
}

}  // namespace

// DOS has no inode numbers: the same file is the same full name.  (A path
// on a network drive can still name it otherwise.)
bool is_same_file(std::FILE* /*in*/, const char* in_path,
                  const char* out_path) {
  return true_name(in_path, input) && true_name(out_path, output) &&
         std::strcmp(input, output) == 0;
}
