// The reader for the DOS rules, made for a 16-bit processor: a byte at a
// time, no pass over a block before it is read, and only 16-bit arithmetic.
// A word is found by one compare a byte, since every byte that is not a
// word byte lies at or below 0x20, and moved by one string copy.

#include "na_reader.h"

#include <cstring>

namespace {

// Bit values, so that the white-space scan tests one mask.
enum byte_class {
  word_byte = 0,
  white_space = 1,
  dropped = 2,  // a carriage return: as if it were not there
  end_mark = 4  // 0x1A, the end of a DOS text file; also marks a block's end
};

// The highest byte that may end a word.
const unsigned char last_separator = 0x20;

// NUL separates words too: a zero-terminated tag cannot carry it.
const unsigned char byte_classes[256] = {
  1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0,
  1
};

void mark_end(na_input& in) {
  in.at_end = true;
  in.next = in.end;  // nothing after the end is ever read
}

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

// Returns the first byte from `at` on that lies at or below last_separator.
// Four compares a round keep the loop's own cost low.
inline const unsigned char* first_low_byte(const unsigned char* at) {
  while (at[0] > last_separator && at[1] > last_separator &&
         at[2] > last_separator && at[3] > last_separator)
    at += 4;
  if (at[0] <= last_separator)
    return at;
  if (at[1] <= last_separator)
    return at + 1;
  return at[2] <= last_separator ? at + 2 : at + 3;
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

// Reads the rest of the word whose `length` bytes from `at` end in `stop`
// without white space after them: on past dropped bytes and block ends.
// Returns where it ends, or 0, with the error set, for a word too long.
const unsigned char* finish_word(na_input& in, char* tag,
                                 const unsigned char* at, unsigned length,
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
    stop = end_of_word_bytes(at);
    unsigned count = static_cast<unsigned>(stop - at);
    unsigned room = max_length - length;
    std::memcpy(tag + length, at, count < room ? count : room);
    length += count;
  }
  tag[length] = '\0';
  return stop;
}

}  // namespace

// Reads a word from `in.next` on, whatever ends it, as read_na_tag does.
bool read_any_na_word(na_input& in, char* tag) {
  if (byte_classes[*in.next] != word_byte && !skip_white_space(in, in.next))
    return false;
  const unsigned char* at = in.next;
  const unsigned char* stop = end_of_word_bytes(at);
  unsigned length = static_cast<unsigned>(stop - at);
  // A word that ends in white space, or in a carriage return and white
  // space, within the block, is whole.
  unsigned char kind = byte_classes[*stop];
  if (kind == dropped && byte_classes[stop[1]] == white_space) {
    kind = white_space;
    ++stop;
  }
  if (kind == white_space && length < tag_buffer_size) {
    std::memcpy(tag, at, length);
    tag[length] = '\0';
    ++stop;
  } else {
    stop = finish_word(in, tag, at, length, stop);
    if (stop == 0)
      return false;
  }
  skip_white_space(in, stop);
  // A word that a read error may have cut short is not a tag.
  return in.error == na_no_error;
}


void na_input_start(na_input& in, std::FILE* file) {
  in.file = file;
  in.next = in.block;
  in.end = in.block;
  in.block[0] = 0x1A;
  in.at_end = false;
  in.error = na_no_error;
}

// The usual word has a line of its own, ended by CR LF, with the next word
// right after it; the rest goes the longer way.
bool read_na_tag(na_input& in, char* tag) {
  const unsigned char* at = in.next;
  const unsigned char* stop = first_low_byte(at);
  unsigned length = static_cast<unsigned>(stop - at);
  if (stop[0] == '\r' && stop[1] == '\n' && stop[2] > last_separator &&
      length - 1 < tag_buffer_size - 1) {
    std::memcpy(tag, at, length);
    tag[length] = '\0';
    in.next = stop + 2;
    return true;
  }
  return read_any_na_word(in, tag);
}
