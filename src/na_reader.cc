#include "na_reader.h"

#include <cstring>

#include "byte_scan.h"

namespace {

// Bit values, so that the white-space scan tests one mask.
enum byte_class {
  word_byte = 0,
  white_space = 1,
  dropped = 2,  // a carriage return under the DOS rules: as if it were not there
  end_mark = 4  // 0x1A, the end of a DOS text file; also marks a block's end
};

const unsigned char cr_class = dos_rules ? dropped : white_space;

// NUL separates words too: a zero-terminated tag cannot carry it.
const unsigned char byte_classes[256] = {
  1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, cr_class, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0,
  1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
};

void mark_end(na_input& in) {
  in.at_end = true;
  in.next = in.end;  // nothing after the end is ever read
}

// Each white-space byte of a block becomes a zero byte, which is white space
// too: the copy of a word then carries its own terminating zero.  A carriage
// return that the DOS rules drop stays to be seen.
const unsigned last_white_control = dos_rules ? 0x0C : 0x0D;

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
  blank_white_space(in.block, got, last_white_control);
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

// Moves `at` and `in.next` to the next word byte; returns false when the
// input ends first.
bool skip_white_space(na_input& in, const unsigned char*& at) {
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
    at = in.next;
    return false;
  }
}

// Returns the first byte from `at` on that is not a word byte.  Every byte
// that is not one lies below 0x21, so the scan looks for such a byte many at
// a time; the table then says whether the byte found ends the word.
const unsigned char* end_of_word_bytes(const unsigned char* at) {
  for (;;) {
    unsigned low = bytes_before_below(at, 0x21);
    at += low;
    if (low < scan_span) {
      if (byte_classes[*at] != word_byte)
        return at;
      ++at;
    }
  }
}

// Follows a word on from the first `length` bytes in `tag` and its scan's
// stop at `at`: past dropped bytes and block ends, to where it ends.
// Returns false, with the error set, for a word too long.
bool finish_word(na_input& in, char* tag, unsigned length,
                 const unsigned char*& at) {
  for (;;) {
    if (length > tag_buffer_size - 1) {
      tag[tag_buffer_size - 1] = '\0';
      in.error = na_tag_too_long;
      return false;
    }
    unsigned char kind = byte_classes[*at];
    if (kind == dropped)
      ++at;
    else if (kind == end_mark && at_block_end(in, at) && fill_block(in))
      at = in.next;
    else
      break;  // white space, an end mark, or the end of the input
    const unsigned char* stop = end_of_word_bytes(at);
    unsigned count = static_cast<unsigned>(stop - at);
    unsigned room = tag_buffer_size - 1 - length;
    std::memcpy(tag + length, at, count < room ? count : room);
    length += count;
    at = stop;
  }
  tag[length] = '\0';
  return true;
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

// The position is kept in `at` rather than in `in`: the stores into `tag`
// could otherwise change `in.next` as far as the compiler knows.
bool read_na_tag(na_input& in, char* tag) {
  const unsigned char* at = in.next;
  if (!skip_white_space(in, at))
    return false;
  // Usually one scan's copy holds the whole word and, after it, the white
  // space that the block turned into the tag's terminating zero.
  unsigned length = copy_before_below(tag, at, 0x21);
  const unsigned char* stop = at + length;
  if (length == scan_span || *stop != '\0') {
    stop = end_of_word_bytes(at);
    std::memcpy(tag, at, tag_buffer_size);  // a fixed size copies fastest
    length = static_cast<unsigned>(stop - at);
    if ((*stop != '\0' || length >= tag_buffer_size) &&
        !finish_word(in, tag, length, stop))
      return false;
  }
  skip_white_space(in, stop);
  // A word that a read error may have cut short is not a tag.
  return in.error == na_no_error;
}
