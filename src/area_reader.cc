#include "area_reader.h"

#include <cstring>

#include "byte_scan.h"
#include "rules.h"
#include "tag_buffer.h"

namespace {

// Bit values of the byte classes.
enum byte_class {
  plain = 0,
  blank = 1,    // white space: space, tab, VT, FF, CR
  line_stop = 2 // LF ends the line; a NUL or a Ctrl-Z stops it too
};

const unsigned char classes[256] = {
  2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 1, 1, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0,
  1
};

// Moves the bytes from `in.next` on to the block's front and reads more
// after them; returns false, with the end marked, when none came.
bool read_more(area_input& in) {
  if (in.at_end)
    return false;
  std::size_t kept = static_cast<std::size_t>(in.end - in.next);
  std::memmove(in.block, in.next, kept);
  std::size_t got = std::fread(in.block + kept, 1, io_block_size - kept, in.file);
  in.next = in.block;
  in.end = in.block + kept + got;
  in.block[kept + got] = '\n';  // stops every scan at the bytes' end
  if (got != 0)
    return true;
  if (std::ferror(in.file))
    in.error = area_read_failed;
  in.at_end = true;
  return false;
}

// Returns the first byte from `at` on below `limit` (which every byte of
// `kinds` lies below) that is of `kinds`, many bytes a scan; the LF past
// the bytes read stops every scan at their end.
inline const unsigned char* first_of(const unsigned char* at, unsigned limit,
                                     unsigned char kinds) {
  for (;;) {
    if (dos_rules) {
      // The DOS program's processor has no vector instructions: one
      // compare a byte, four a round.
      while (at[0] >= limit && at[1] >= limit && at[2] >= limit && at[3] >= limit)
        at += 4;
      while (*at >= limit)
        ++at;
    } else {
      unsigned before = bytes_before_below(at, limit);
      at += before;
      if (before == scan_span)
        continue;
    }
    if (classes[*at] & kinds)
      return at;
    ++at;
  }
}

// The bytes that stop a line lie below the Ctrl-Z's successor; white space
// and they below a space's.
inline const unsigned char* first_stop(const unsigned char* at) {
  return first_of(at, 0x1B, line_stop);
}

// Returns where the line from `in.next` stops, having read on as far as
// it runs; 0, with the error set, for a line too long or a read error.
const unsigned char* line_stop_of(area_input& in) {
  std::size_t scanned = 0;
  for (;;) {
    const unsigned char* stop = first_stop(in.next + scanned);
    scanned = static_cast<std::size_t>(stop - in.next);
    // One byte more may be the CR of a CR LF, no part of the line.
    if (stop == in.end && scanned <= max_line_length + 1 && read_more(in))
      continue;
    if (in.error != area_no_error)
      return 0;
    stop = in.next + scanned;  // where a last read, of nothing, moved it
    std::size_t length = scanned;
    if (stop != in.end && *stop == '\n' && length > 0 && in.next[length - 1] == '\r')
      --length;
    if (length > max_line_length) {
      in.error = area_line_too_long;
      return 0;
    }
    return stop;
  }
}

// Reads the first block and looks at its byte-order mark, if any.
bool start(area_input& in) {
  in.started = true;
  if (!read_more(in))
    return false;
  const unsigned char* b = in.next;
  std::size_t count = static_cast<std::size_t>(in.end - in.next);
  if (count >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
    in.error = area_utf16;
    return false;
  }
  if (count >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
    in.next += 3;  // UTF-8's mark, which is no part of the first tag
  return true;
}

const unsigned char* skip_blanks(const unsigned char* at, const unsigned char* stop) {
  while (at != stop && classes[*at] == blank)
    ++at;
  return at;
}

}  // namespace

void area_input_start(area_input& in, std::FILE* file) {
  in.file = file;
  in.next = in.block;
  in.end = in.block;
  in.line = 0;
  in.started = false;
  in.at_end = false;
  in.error = area_no_error;
}

namespace {

// Takes the usual line of a list of tags, a tag of 1 to 51 bytes from
// `in.next` up to LF or CR LF inside the block, into `got`; returns false,
// with nothing changed, for any other line.
bool take_tag_line(area_input& in, area& got) {
  const unsigned char* tag = in.next;
  if (classes[*tag] != plain || *tag == ';')
    return false;
  const unsigned char* end = first_of(tag, 0x21, blank | line_stop);
  const unsigned char* lf = *end == '\r' ? end + 1 : end;
  unsigned length = static_cast<unsigned>(end - tag);
  if (*lf != '\n' || lf == in.end || length > tag_buffer_size - 1)
    return false;
  ++in.line;
  got.tag = tag;
  got.tag_length = length;
  got.description = end;
  got.description_length = 0;
  in.next = lf + 1;
  return true;
}

}  // namespace

bool read_area(area_input& in, area& got) {
  if (!in.started && !start(in))
    return false;
  if (take_tag_line(in, got))
    return true;
  while (in.next != in.end || read_more(in)) {
    ++in.line;
    const unsigned char* stop = line_stop_of(in);
    if (stop == 0)
      return false;
    if (stop != in.end && *stop == '\0') {
      in.error = area_nul_byte;
      return false;
    }
    const unsigned char* at = in.next;
    if (stop != in.end && *stop == 0x1A) {
      in.at_end = true;  // nothing past a Ctrl-Z is read
      in.end = stop;
    }
    in.next = stop == in.end ? stop : stop + 1;
    at = skip_blanks(at, stop);
    if (at == stop || *at == ';')
      continue;
    got.tag = at;
    at = first_of(at, 0x21, blank | line_stop);
    got.tag_length = static_cast<unsigned>(at - got.tag);
    if (got.tag_length > tag_buffer_size - 1) {
      in.error = area_tag_too_long;
      return false;
    }
    at = skip_blanks(at, stop);
    while (stop != at && classes[stop[-1]] == blank)
      --stop;
    got.description = at;
    got.description_length = static_cast<unsigned>(stop - at);
    return true;
  }
  return false;
}
