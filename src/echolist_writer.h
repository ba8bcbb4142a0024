#ifndef TORVEX_ECHOLIST_WRITER_H
#define TORVEX_ECHOLIST_WRITER_H

#include "bcl_reader.h"
#include "bcl_writer.h"

/// What became of an entry's area.
enum area_fate {
  area_written,
  area_left_out,  // marked remove
  area_none       // an empty tag: no area at all
};

/// Reads the rest of the entry that read_bcl_entry began and writes its area
/// to `out` as a line, the tag alone or the tag, a space and the
/// description, unless it is marked remove or its tag is empty; sets `fate`.
/// Lines end in CR LF in the DOS and Windows programs, LF in the others.
/// Returns how the reading went; a damaged entry larger than the DOS rules'
/// block may have left the start of its line in `out`.
bcl_result write_echolist_area(bcl_input& in, bcl_entry& entry,
                               bcl_output& out, area_fate& fate);

#endif
