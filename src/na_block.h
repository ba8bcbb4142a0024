#ifndef TORVEX_NA_BLOCK_H
#define TORVEX_NA_BLOCK_H

// What the two readers share: the classes of bytes, the input's blocks, the
// white space between words, the words, and the loop over the usual lines.
// Each reader has its own way to find a word's end; this is included by the
// one reader a build has (na_reader_host_rules.cc for the host rules,
// na_reader_dos_rules.cc for the DOS rules), as a part of its own file.

#include <cstring>

#include "bcl_writer.h"
#include "bcl_writer_entry.h"
#include "na_reader.h"
#include "rules.h"

namespace {

// Bit values, so that the white-space scan tests one mask.
enum byte_class {
  word_byte = 0,
  white_space = 1,
  dropped = 2,  // a carriage return under the DOS rules: as if it were not there
  end_mark = 4  // 0x1A, the end of a DOS text file; also marks a block's end
};

const unsigned char cr_class = dos_rules ? dropped : white_space;
const unsigned char last_separator = 0x20;

// NUL separates words too: a zero-terminated tag cannot carry it.  Every
// byte that is not a word byte lies at or below last_separator.
const unsigned char byte_classes[256] = {
  1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, cr_class, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0,
  1
};

void mark_end(na_input& in) {
  in.at_end = true;
  in.next = in.end;  // nothing after the end is ever read
}

/// Returns the first byte from `at` on that lies at or below last_separator,
/// as the block's end mark does; each reader has its own.
inline const unsigned char* first_low_byte(const unsigned char* at);

/// Writes the entries of the usual lines from `in.next` on to `out`, by
/// write_usual_entries_with; each reader has its own.
void write_usual_entries(na_input& in, block_output& out);

// Returns false, with the indicator set, when no byte is left.
bool fill_block(na_input& in) {
  if (in.at_end)
    return false;
  std::size_t got = std::fread(in.block, 1, io_block_size, in.file);
  if (got == 0) {
    if (std::ferror(in.file))
      in.error = na_read_failed;
    mark_end(in);
    return false;
  }
  in.next = in.block;
  in.end = in.block + got;
  // The scans stop at this end mark and only then ask whether the block is
  // used up, which keeps that test out of the loop over each byte.
  in.block[got] = 0x1A;
  return true;
}

// True when the scan stopped at the block's end rather than a real end mark.
bool at_block_end(const na_input& in, const unsigned char* at) {
  return at == in.end && !in.at_end;
}

// Moves `in.next` from `at` to the next word byte; returns false when the
// input ends first.
bool skip_white_space(na_input& in, const unsigned char* at) {
  for (;;) {
    while (byte_classes[*at] & (white_space | dropped))
      ++at;
    if (byte_classes[*at] == word_byte) {
      in.next = at;
      return true;
    }
    if (!at_block_end(in, at))
      mark_end(in);
    else if (fill_block(in)) {
      at = in.next;
      continue;
    }
    return false;
  }
}

// Reads the rest of the word whose `length` bytes from `at` end in `stop`,
// on past dropped bytes and block ends, into `tag`, and sets `length` to the
// whole word's.  Returns where it ends, or 0, with the error set, for a word
// too long.
const unsigned char* finish_word(na_input& in, char* tag,
                                 const unsigned char* at, unsigned& length,
                                 const unsigned char* stop) {
  const unsigned max_length = tag_buffer_size - 1;
  std::memcpy(tag, at, length < max_length ? length : max_length);
  for (;;) {
    if (length > max_length) {
      tag[max_length] = '\0';
      in.error = na_tag_too_long;
      return 0;
    }
    unsigned char kind = byte_classes[*stop];
    if (kind == dropped)
      ++stop;
    else if (kind == end_mark && at_block_end(in, stop) && fill_block(in))
      stop = in.next;
    else
      break;  // white space, an end mark, or the end of the input
    at = stop;
    while (byte_classes[*stop] == word_byte)
      ++stop;
    unsigned count = static_cast<unsigned>(stop - at);
    unsigned room = max_length - length;
    std::memcpy(tag + length, at, count < room ? count : room);
    length += count;
  }
  tag[length] = '\0';
  return stop;
}

// Returns the first byte from `at` on that is not a word byte.
const unsigned char* end_of_word_bytes(const unsigned char* at) {
  for (;;) {
    at = first_low_byte(at);
    if (byte_classes[*at] != word_byte)
      return at;
    ++at;
  }
}

// Returns the size of the line end at `stop`, CR LF or LF, when a word's
// first byte follows it, and 0 when not: the end of the usual line, under
// both rule sets.  That first byte shows the block to go on past the line,
// so a word is taken here only where read_na_tag would take it, which
// refuses one whose next read fails.  CR and LF are tested as one number,
// which a compiler may load and compare at once.
inline unsigned usual_line_end(const unsigned char* stop) {
  const unsigned cr_lf = '\r' | '\n' << 8;
  unsigned two = stop[0] | static_cast<unsigned>(stop[1]) << 8;
  unsigned size = 2;
  if (__builtin_expect(two != cr_lf, 0)) {
    if ((two & 0xFF) != '\n')
      return 0;
    size = 1;
  }
  return stop[size] > last_separator ? size : 0;
}

// Writes the entries of the usual lines from `in.next` on, each a word of 1
// to 51 bytes, its line end and the next word's first byte, with the
// positions in locals and each tag laid straight from the block into its
// entry; stops at the first word that is not one, which read_na_tag takes.
// The block's end mark is no line end, so the words near the block's end,
// and the errors, are read_na_tag's too.  `first_low` is first_low_byte,
// or a variant of it.
template <const unsigned char* (*first_low)(const unsigned char*)>
inline void write_usual_entries_with(na_input& in, block_output& out) {
  const unsigned char* at = in.next;
  unsigned char* to = room_for_entry(out);
  const unsigned char* full = out.block + io_block_size;
  for (;;) {
    const unsigned char* stop = first_low(at);
    unsigned length = static_cast<unsigned>(stop - at);
    unsigned line_end = usual_line_end(stop);
    if (line_end == 0 || length - 1 >= tag_buffer_size - 1)
      break;
    to += lay_entry(to, reinterpret_cast<const char*>(at), length);
    at = stop + line_end;
    if (to >= full) {
      out.used = static_cast<unsigned>(to - out.block);
      to = room_for_entry(out);
    }
  }
  in.next = at;
  out.used = static_cast<unsigned>(to - out.block);
}

}  // namespace

void na_input_start(na_input& in, std::FILE* file) {
  in.file = file;
  in.next = in.block;
  in.end = in.block;
  in.block[0] = 0x1A;
  in.at_end = false;
  in.error = na_no_error;
}

unsigned read_na_tag(na_input& in, char* tag) {
  if (!skip_white_space(in, in.next))
    return 0;
  const unsigned char* at = in.next;
  const unsigned char* stop = end_of_word_bytes(at);
  unsigned length = static_cast<unsigned>(stop - at);
  stop = finish_word(in, tag, at, length, stop);
  if (stop == 0)
    return 0;
  skip_white_space(in, stop);
  // A word that a read error may have cut short is not a tag.
  return in.error == na_no_error ? length : 0;
}

void convert_words(na_input& in, block_output& out, char* tag) {
  unsigned length;
  while (!na_at_end(in) && !out.failed) {
    write_usual_entries(in, out);
    if ((length = read_na_tag(in, tag)) == 0)
      break;
    write_bcl_entry(out, tag, length);
  }
}

#endif
