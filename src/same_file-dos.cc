#include "same_file.h"

#include <dos.h>
#include <string.h>

namespace {

// DOS's TRUENAME names the longest path it resolves in 128 bytes.
const unsigned true_name_size = 128;

// Sets `name` to DOS's own full name for `path` (DOS 3.0's TRUENAME: drive
// and folders spelled out, "." and ".." and SUBST and JOIN drives resolved,
// upper case); returns false when DOS finds the path malformed.
bool true_name(const char* path, char* name) {
  union REGS regs;
  struct SREGS segments;
  regs.h.ah = 0x60;
  segments.ds = FP_SEG(path);
  regs.x.si = FP_OFF(path);
  segments.es = FP_SEG(name);
  regs.x.di = FP_OFF(name);
  intdosx(&regs, &regs, &segments);
  return regs.x.cflag == 0;
}

}  // namespace

// DOS has no inode numbers: the same file is the same full name.  (A path
// on a network drive can still name it otherwise.)
bool is_same_file(std::FILE* /*in*/, const char* in_path,
                  const char* out_path) {
  static char input[true_name_size];
  static char output[true_name_size];
  return true_name(in_path, input) && true_name(out_path, output) &&
         strcmp(input, output) == 0;
}
