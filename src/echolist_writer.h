#ifndef TORVEX_ECHOLIST_WRITER_H
#define TORVEX_ECHOLIST_WRITER_H

#include "bcl_reader.h"
#include "block_output.h"

/// How many areas write_echolist wrote, and how many marked remove it left
/// out.
struct echolist_counts {
  unsigned long written;
  unsigned long left_out;
};

/// Reads the entries after the header and writes their areas to `out`, one
/// a line: the tag alone or the tag, a space and the description.  Leaves
/// out an area marked remove, and an entry with an empty tag, which holds
/// none.  Lines end in CR LF in the DOS and Windows programs, LF in the
/// others.  Stops at the end of the file (bcl_end), at a damaged entry, a
/// read error or a failed write (`out.failed`); `entry` is then the entry
/// it stopped in.  A damaged entry larger than the DOS rules' block, read
/// from a file that cannot seek (a pipe), may have left the start of its
/// line in `out`, without a line end.
bcl_result write_echolist(bcl_input& in, block_output& out, bcl_entry& entry,
                          echolist_counts& counts);

#endif
