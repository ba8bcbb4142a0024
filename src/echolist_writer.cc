#include "echolist_writer.h"

namespace {

// As the systems' own text files end their lines.
#if defined(TORVEX_DOS_RULES) || defined(_WIN32)
const char line_end[] = "\r\n";
#else
const char line_end[] = "\n";
#endif

// Reads the entry's next string, writing its bytes when `shown`, after a
// space when `spaced` and there is at least one.  Sets `empty` to whether
// it was.
bcl_result pass_string(bcl_input& in, bcl_entry& entry, bcl_output& out,
                       bool shown, bool spaced, bool& empty) {
  empty = true;
  bcl_piece piece;
  do {
    bcl_result result = read_bcl_piece(in, entry, piece);
    if (result != bcl_read)
      return result;
    if (shown && piece.count > 0) {
      if (empty && spaced)
        write_bytes(out, " ", 1);
      write_bytes(out, piece.bytes, piece.count);
    }
    if (piece.count > 0)
      empty = false;
  } while (!piece.last);
  return bcl_read;
}

}  // namespace

bcl_result write_echolist_area(bcl_input& in, bcl_entry& entry,
                               bcl_output& out, area_fate& fate) {
  bool kept = (entry.flags & bcl_area_remove) == 0;
  bool empty_tag;
  bool empty;
  bcl_result result = pass_string(in, entry, out, kept, false, empty_tag);
  if (result == bcl_read)  // the description
    result = pass_string(in, entry, out, kept && !empty_tag, true, empty);
  if (result == bcl_read)  // the administrator's address
    result = pass_string(in, entry, out, false, false, empty);
  if (result == bcl_read)
    result = skip_bcl_rest(in, entry);
  if (result != bcl_read)
    return result;
  if (empty_tag)
    fate = area_none;
  else if (!kept)
    fate = area_left_out;
  else {
    fate = area_written;
    write_bytes(out, line_end, sizeof line_end - 1);
  }
  return bcl_read;
}
