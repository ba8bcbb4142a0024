#include "output_place.h"

namespace {

bool is_separator(arg_char c) { return c == '/' || c == '\\' || c == ':'; }

}  // namespace

// The name keeps the path's folder and stem, so that the list never leaves
// its folder and a run cut short leaves a name that the next run reuses.
bool name_beside(const arg_char* path, const char* extension, arg_char* name) {
  unsigned stem = 0;
  unsigned length = 0;
  for (; path[length] != 0; ++length) {
    if (is_separator(path[length]))
      stem = 0;
    else if (path[length] == '.')
      stem = length;
  }
  if (stem == 0 || is_separator(path[stem - 1]))
    stem = length;  // no extension, or a name such as ".bcl"
  if (stem + 5 > path_room)
    return false;
  for (unsigned i = 0; i < stem; ++i)
    name[i] = path[i];
  name[stem] = '.';
  for (unsigned i = 0; i < 3; ++i)
    name[stem + 1 + i] = static_cast<unsigned char>(extension[i]);
  if (stem < length && path[stem + 1] == name[stem + 1])
    name[stem + 1] = '~';
  name[stem + 4] = 0;
  return true;
}
