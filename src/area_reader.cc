#include "area_reader.h"

#include <cstring>

#include "bcl_writer.h"
#include "bcl_writer_entry.h"
#include "byte_scan.h"
#if defined(TORVEX_SSE2_SCAN) || defined(TORVEX_CHOSEN_SCAN)
#include "byte_scan-sse2.h"  // the loop's SSE2 variant
#endif
#include "rules.h"
#include "tag_buffer.h"

namespace {

// Bit values of the byte classes.
enum byte_class {
  plain = 0,
  blank = 1,      // white space: space, tab, VT, FF, CR
  line_stop = 2,  // LF ends the line; a NUL or a Ctrl-Z stops it too
  comment = 4     // ';', which makes a line that it begins a comment
};

const unsigned char classes[256] = {
  2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 1, 1, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0,
  1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4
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
  in.block[kept + got] = 0x1A;  // stops every scan at the bytes' end, and is no line end
  if (got != 0)
    return true;
  if (std::ferror(in.file))
    in.error = area_read_failed;
  in.at_end = true;
  return false;
}

// Returns the first byte from `at` on below `limit`, many bytes a scan; the
// end mark past the bytes read stops every scan at their end.
inline const unsigned char* first_below(const unsigned char* at, unsigned limit) {
  if (dos_rules)
    return first_below_by_fours(at, limit);
  for (;;) {
    unsigned before = bytes_before_below(at, limit);
    at += before;
    if (before != scan_span)
      return at;
  }
}

// Returns the first byte from `at` on that is of `kinds`, every byte of
// which lies below `limit`.
inline const unsigned char* first_of(const unsigned char* at, unsigned limit,
                                     unsigned char kinds) {
  for (;;) {
    at = first_below(at, limit);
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

// A tag's bytes lie above a space's.
const unsigned tag_limit = 0x21;

#if defined(TORVEX_SSE2_SCAN) || defined(TORVEX_CHOSEN_SCAN)
// The bytes below tag_limit in windows of the block whose places are fixed
// as the loop starts, those passed cleared: a tag's end is the lowest bit
// left, so that no line waits on a load that the line before it ended.
class window_tag_ends {
 public:
  /// Starts at `at` in `in`'s block; returns false when the block holds no
  /// two windows from there on.
  TORVEX_SSE2 bool start(const unsigned char* at, const area_input& in) {
    // Past the end mark lie bytes of earlier reads, or zeros: they are
    // read, but no line that the loop takes reaches them.
    unsigned readable = static_cast<unsigned>(in.block + sizeof in.block - at);
    return sse2_start_windows(w, at, readable, tag_limit);
  }

  /// Finds `end`, where the bytes above a space's from `tag` on stop,
  /// every byte below tag_limit before `tag` having been passed; returns
  /// false where that is past the last window, or where `tag` begins no
  /// tag: white space, a line end, a NUL or a comment's ';'.
  TORVEX_SSE2 bool find_end(const unsigned char* tag, const unsigned char*& end) {
    while (w.bits == 0) {
      if (!sse2_next_window(w, tag_limit))
        return false;
      // The LF of a CR LF may open the window, before `tag`.
      w.bits &= ~static_cast<unsigned long>(tag > w.base);
    }
    low = static_cast<unsigned>(__builtin_ctzl(w.bits));
    end = w.base + low;
    return end != tag && *tag != ';';
  }

  /// Passes the end that find_end found and the `more` bytes after it, the
  /// rest of its line end.
  TORVEX_SSE2 void pass_end(unsigned more) { w.bits &= 0 - (2UL << more << low); }

  /// Passes every byte before `at`; where that is past the last window,
  /// find_end finds no more.
  TORVEX_SSE2 void pass_to(const unsigned char* at) {
    while (at >= w.base + sse2_window) {
      if (!sse2_next_window(w, tag_limit)) {
        w.bits = 0;
        return;
      }
    }
    w.bits &= 0 - (1UL << (at - w.base));
  }

 private:
  sse2_windows w;
  unsigned low;  // the place in the window of the end last found
};
#endif

// The scan for the DOS rules and the portable one, past a first byte that
// is tested alone.
class scan_tag_ends {
 public:
  bool start(const unsigned char*, const area_input&) { return true; }
  bool find_end(const unsigned char* tag, const unsigned char*& end) {
    if (classes[*tag] != plain)
      return false;
    end = first_below(tag + 1, tag_limit);
    return true;
  }
  void pass_end(unsigned) {}
  void pass_to(const unsigned char*) {}
};

// Returns true when the bytes at `at` are CR LF, tested as one number,
// which a compiler may load and compare at once.
inline bool is_cr_lf(const unsigned char* at) {
  const unsigned cr_lf = '\r' | '\n' << 8;
  return (at[0] | static_cast<unsigned>(at[1]) << 8) == cr_lf;
}

// Writes the entries of the usual lines from `in.next` on, each a tag of 1
// to 51 bytes, then a line end, or white space, a description and a line
// end, with the positions in locals and each tag and description laid
// straight from the block into its entry; returns how many it wrote.  The
// block's end mark is no line end, so the lines across the block's end, and
// any other line (a comment, a blank line, a NUL, a Ctrl-Z, a line too
// long), are read_area's, as are the lines past the last window.
template <class tag_ends>
inline unsigned long write_usual_areas_with(area_input& in, block_output& out) {
  const unsigned char* at = in.next;
  tag_ends ends;
  if (!ends.start(at, in))
    return 0;
  unsigned char* to = room_for_entry(out);
  const unsigned char* full = out.block + io_block_size;
  const unsigned char* room_end = full + bcl_max_entry_size;
  unsigned long lines = 0;
  for (;;) {
    const unsigned char* stop;
    if (!ends.find_end(at, stop))
      break;
    unsigned length = static_cast<unsigned>(stop - at);
    if (length > tag_buffer_size - 1)
      break;
    if (is_cr_lf(stop)) {
      to += lay_entry(to, reinterpret_cast<const char*>(at), length);
      ends.pass_end(1);
      at = stop + 2;
    } else if (*stop == '\n') {
      to += lay_entry(to, reinterpret_cast<const char*>(at), length);
      ends.pass_end(0);
      at = stop + 1;
    } else {
      if (classes[*stop] != blank)
        break;
      const unsigned char* description = stop;
      while (classes[*description] == blank)
        ++description;
      stop = first_of(description, 0x1B, line_stop);
      if (*stop != '\n' || static_cast<unsigned>(stop - at) > max_line_length)
        break;
      const unsigned char* last = stop;
      while (last != description && classes[last[-1]] == blank)
        --last;
      unsigned description_length = static_cast<unsigned>(last - description);
      if (to + bcl_entry_fixed_size + length + description_length <= room_end) {
        to += lay_area(to, at, length, description, description_length);
      } else {
        out.used = static_cast<unsigned>(to - out.block);
        write_bcl_area(out, at, length, description, description_length);
        to = out.block + out.used;
      }
      at = stop + 1;
      ends.pass_to(at);
    }
    ++lines;
    if (to >= full) {
      out.used = static_cast<unsigned>(to - out.block);
      to = room_for_entry(out);
      if (out.failed)
        break;
    }
  }
  in.next = at;
  in.line += lines;
  out.used = static_cast<unsigned>(to - out.block);
  return lines;
}

#ifdef TORVEX_CHOSEN_SCAN
// Each is the loop with its scan inlined, chosen once a run of usual lines.
__attribute__((flatten)) TORVEX_SSE2 unsigned long sse2_write_usual_areas(
    area_input& in, block_output& out) {
  return write_usual_areas_with<window_tag_ends>(in, out);
}

__attribute__((flatten)) unsigned long portable_write_usual_areas(area_input& in,
                                                                  block_output& out) {
  return write_usual_areas_with<scan_tag_ends>(in, out);
}

unsigned long write_usual_areas(area_input& in, block_output& out) {
  return sse2_chosen() ? sse2_write_usual_areas(in, out) : portable_write_usual_areas(in, out);
}
#elif defined(TORVEX_SSE2_SCAN)
unsigned long write_usual_areas(area_input& in, block_output& out) {
  return write_usual_areas_with<window_tag_ends>(in, out);
}
#else
unsigned long write_usual_areas(area_input& in, block_output& out) {
  return write_usual_areas_with<scan_tag_ends>(in, out);
}
#endif

}  // namespace

bool read_area(area_input& in, area& got) {
  if (!in.started && !start(in))
    return false;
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

unsigned long convert_areas(area_input& in, block_output& out) {
  unsigned long areas = 0;
  area got;
  while (!out.failed && read_area(in, got)) {
    write_bcl_area(out, got.tag, got.tag_length, got.description, got.description_length);
    areas += 1 + write_usual_areas(in, out);
  }
  return areas;
}
