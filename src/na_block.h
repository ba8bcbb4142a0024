#ifndef TORVEX_NA_BLOCK_H
#define TORVEX_NA_BLOCK_H

// What the two readers share: the classes of bytes, the input's blocks, the
// white space between words and the words that do not end within their
// block.  Each reader has its own way with the usual word; this is included
// by the one reader a build has (na_reader.cc for the host rules,
// na_reader-8086.cc for the DOS rules), as a part of its own file.

#include <cstring>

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

// NUL separates words too: a zero-terminated tag cannot carry it.  Every
// byte that is not a word byte lies below 0x21.
const unsigned char byte_classes[256] = {
  1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, cr_class, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0,
  1
};

void mark_end(na_input& in) {
  in.at_end = true;
  in.next = in.end;  // nothing after the end is ever read
}

/// Readies the `count` bytes of a block just read for the reader's scans;
/// each reader has its own.
void prepare_block(unsigned char* bytes, std::size_t count);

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
  prepare_block(in.block, got);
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

}  // namespace

void na_input_start(na_input& in, std::FILE* file) {
  in.file = file;
  in.next = in.block;
  in.end = in.block;
  in.block[0] = 0x1A;
  in.at_end = false;
  in.error = na_no_error;
}

#endif
