#ifndef TORVEX_OUTPUT_PLACE_H
#define TORVEX_OUTPUT_PLACE_H

#include "system.h"

// A list written beside the output, in the same folder, that takes the
// output's place only once it is whole and closed.

/// Characters of the longest path that a name beside the output may have,
/// its terminating zero included: MAX_PATH, what Windows' calls take.
const unsigned path_room = 260;

/// What an output path names.
enum output_kind {
  output_file,       // a file, or nothing yet: replaced by the new list
  output_read_only,  // a file that its user may not write: refused
  output_direct      // a device, a folder: written directly, or refused as it opens
};

/// Returns what `path` names.
output_kind kind_of_output(const arg_char* path);

/// Writes into `name` (path_room characters) the name beside `path` whose
/// extension is `extension`, three characters, or with '~' in place of its
/// first where the path's own extension starts as it does; false when it
/// does not fit.
bool name_beside(const arg_char* path, const char* extension, arg_char* name);

/// Puts the closed file `fresh` in the place of `path`, which may be there
/// or not; returns false when it cannot, `path` then as it was.
bool put_in_place(const arg_char* fresh, const arg_char* path);

/// Removes the file `path`; returns false when it cannot.
bool remove_file(const arg_char* path);

#endif
