#include "echolist_writer.h"

#include <cstring>

#include "tag_copy.h"

namespace {

// As the systems' own text files end their lines.
#ifdef TORVEX_CRLF_TEXT
const char line_end[] = "\r\n";
#else
const char line_end[] = "\n";
#endif
const unsigned line_end_size = sizeof line_end - 1;

// Reads the entry's next string, writing its bytes when `shown`, after a
// space when `spaced` and there is at least one.  Sets `empty` to whether
// it was.
bcl_result pass_string(bcl_input& in, bcl_entry& entry, block_output& out,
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

enum area_fate {
  area_written,
  area_left_out,  // marked remove
  area_none       // an empty tag: no area at all
};

// Writes the line of an entry read whole.  The usual line, as long as the
// longest BCL entry that TORVEX writes at most, is laid into the block at
// once.
void write_line(block_output& out, const bcl_entry& entry) {
  unsigned description = entry.description_length;
  unsigned size = entry.tag_length + line_end_size + (description > 0 ? 1 + description : 0);
  if (size > bcl_max_entry_size) {
    write_bytes(out, entry.tag, entry.tag_length);
    if (description > 0) {
      write_bytes(out, " ", 1);
      write_bytes(out, entry.description, description);
    }
    write_bytes(out, line_end, line_end_size);
    return;
  }
  unsigned char* at = room_for_entry(out);
  std::memcpy(at, entry.tag, entry.tag_length);
  at += entry.tag_length;
  if (description > 0) {
    *at++ = ' ';
    std::memcpy(at, entry.description, description);
    at += description;
  }
  std::memcpy(at, line_end, line_end_size);
  out.used += size;
}

// Reads the rest of an entry larger than the block, writing its line when
// `kept`; sets `empty_tag`.
bcl_result pass_larger_entry(bcl_input& in, bcl_entry& entry, block_output& out,
                             bool kept, bool& empty_tag) {
  bool empty;
  bcl_result result = pass_string(in, entry, out, kept, false, empty_tag);
  if (result == bcl_read)  // the description
    result = pass_string(in, entry, out, kept && !empty_tag, true, empty);
  if (result == bcl_read && entry.left > 0)  // the administrator's address
    result = pass_string(in, entry, out, false, false, empty);
  if (result == bcl_read)
    result = skip_bcl_rest(in, entry);
  return result;
}

// Writes the area of the entry that read_bcl_entry read or began, if it is
// one and is kept; sets `fate`.
bcl_result write_area(bcl_input& in, bcl_entry& entry, block_output& out,
                      area_fate& fate) {
  bool kept = !entry.remove;
  bool empty_tag = entry.tag_length == 0;
  if (!entry.whole) {
    bcl_result result = pass_larger_entry(in, entry, out, kept, empty_tag);
    if (result != bcl_read)
      return result;
  } else if (kept && !empty_tag) {
    write_line(out, entry);
    fate = area_written;
    return bcl_read;
  }
  if (empty_tag)
    fate = area_none;
  else if (!kept)
    fate = area_left_out;
  else {
    fate = area_written;
    write_bytes(out, line_end, line_end_size);
  }
  return bcl_read;
}

// Where the reader lays the usual entries' tags, each then ended as a
// line; `to` is kept out of `out` while the run lasts.
struct line_sink {
  block_output* out;
  unsigned char* to;
  unsigned lines;  // no more than a block's entries: the run reads none

  unsigned char* room() const { return to; }

  void add(unsigned length) {
    std::memcpy(to + length, line_end, line_end_size);
    to += length + line_end_size;
    ++lines;
    if (to >= out->block + io_block_size) {
      out->used = static_cast<unsigned>(to - out->block);
      to = room_for_entry(*out);
    }
  }
};

// Writes the lines of the run of usual entries from `next` on; an area
// marked remove and an empty tag go to read_bcl_entry.
template <class copier>
inline void write_usual_lines_with(bcl_input& in, block_output& out, unsigned long& written) {
  line_sink sink = {&out, room_for_entry(out), 0};
  take_usual_entries<copier>(in, sink);
  out.used = static_cast<unsigned>(sink.to - out.block);
  written += sink.lines;
}

#ifdef TORVEX_CHOSEN_SCAN
// Each is the loop with its scan inlined, chosen once a run of usual
// entries rather than called through a pointer once an entry.
__attribute__((flatten)) TORVEX_SSE2 void sse2_write_usual_lines(
    bcl_input& in, block_output& out, unsigned long& written) {
  write_usual_lines_with<sse2_tag_copy>(in, out, written);
}

__attribute__((flatten)) void portable_write_usual_lines(bcl_input& in, block_output& out,
                                                         unsigned long& written) {
  write_usual_lines_with<portable_tag_copy>(in, out, written);
}

void write_usual_lines(bcl_input& in, block_output& out, unsigned long& written) {
  if (sse2_chosen())
    sse2_write_usual_lines(in, out, written);
  else
    portable_write_usual_lines(in, out, written);
}
#else
void write_usual_lines(bcl_input& in, block_output& out, unsigned long& written) {
  write_usual_lines_with<tag_copy>(in, out, written);
}
#endif

}  // namespace

bcl_result write_echolist(bcl_input& in, block_output& out, bcl_entry& entry,
                          echolist_counts& counts) {
  counts.written = 0;
  counts.left_out = 0;
  bcl_result result = bcl_read;
  while (result == bcl_read && !out.failed) {
    write_usual_lines(in, out, counts.written);
    result = read_bcl_entry(in, entry);
    area_fate fate = area_none;
    if (result == bcl_read)
      result = write_area(in, entry, out, fate);
    if (fate == area_written)
      ++counts.written;
    else if (fate == area_left_out)
      ++counts.left_out;
  }
  return result;
}
