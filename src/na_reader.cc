#include "na_reader.h"

#include <cstring>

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
  // The scans stop at these end marks and only then ask whether the block
  // is used up, which keeps that test out of the loop over each byte.
  std::memset(in.block + got, 0x1A, sizeof(unsigned long));
  return true;
}

// True when the scan stopped at the block's end rather than a real end mark.
bool at_block_end(const na_input& in, const unsigned char* at) {
  return at == in.end && !in.at_end;
}

// Moves to the next word byte; returns false when the input ends first.
bool skip_white_space(na_input& in) {
  const unsigned char* at = in.next;
  for (;;) {
    while (byte_classes[*at] & (white_space | dropped))
      ++at;
    in.next = at;
    if (byte_classes[*at] == word_byte)
      return true;
    if (!at_block_end(in, at)) {
      mark_end(in);
      return false;
    }
    if (!fill_block(in))
      return false;
    at = in.next;
  }
}

// Returns the index of the first of the bytes at `at` that lies below 0x21,
// with as many bytes as an unsigned long has, or that size if none does.
unsigned first_low_byte(const unsigned char* at) {
  const unsigned long every_byte = ~0UL / 255;  // 0x0101...01
  unsigned long chunk;
  std::memcpy(&chunk, at, sizeof chunk);
  // The high bit of each byte below 0x21: exact for the first such byte.
  unsigned long flags = (chunk - every_byte * 0x21) & ~chunk & every_byte * 0x80;
  if (flags == 0)
    return sizeof chunk;
  const unsigned long one = 1;
  if (*reinterpret_cast<const unsigned char*>(&one) != 1) {  // big-endian
    unsigned i = 0;
    while (at[i] > 0x20)
      ++i;
    return i;
  }
  // The bits below the lowest flag, one per byte, add up to its index.
  unsigned long below = (((flags & (0 - flags)) >> 7) - 1) & every_byte;
  return static_cast<unsigned>((below * every_byte) >> (8 * (sizeof chunk - 1)));
}

// Returns the first byte from `at` on that is not a word byte.  Every byte
// that is not one lies below 0x21, so the scan looks a machine word at a
// time for such a byte, and then asks the table whether it ends the word.
const unsigned char* end_of_word_bytes(const unsigned char* at) {
  for (;;) {
    unsigned low = first_low_byte(at);
    at += low;
    if (low < sizeof(unsigned long)) {
      if (byte_classes[*at] != word_byte)
        return at;
      ++at;
    }
  }
}

// Appends the run of word bytes at `in.next` to the `length` bytes of `tag`;
// returns false, with the first 51 characters in `tag`, if they don't fit.
bool take_word_bytes(na_input& in, char* tag, unsigned& length) {
  const unsigned char* run = in.next;
  const unsigned char* stop = end_of_word_bytes(run);
  unsigned count = static_cast<unsigned>(stop - run);
  unsigned room = na_tag_size - 1 - length;
  if (length == 0)
    std::memcpy(tag, run, na_tag_size);  // a fixed size copies fastest
  else
    std::memcpy(tag + length, run, count < room ? count : room);
  if (count > room) {
    tag[na_tag_size - 1] = '\0';
    in.error = na_tag_too_long;
    return false;
  }
  length += count;
  in.next = stop;
  return true;
}

}  // namespace

void na_input_start(na_input& in, std::FILE* file) {
  in.file = file;
  in.next = in.block;
  in.end = in.block;
  std::memset(in.block, 0x1A, sizeof(unsigned long));
  in.at_end = false;
  in.error = na_no_error;
}

bool read_na_tag(na_input& in, char* tag) {
  if (!skip_white_space(in))
    return false;
  unsigned length = 0;
  for (;;) {
    if (!take_word_bytes(in, tag, length))
      return false;
    unsigned char kind = byte_classes[*in.next];
    if (kind == white_space)
      break;
    if (kind == dropped)
      ++in.next;
    else if (!at_block_end(in, in.next) || !fill_block(in))
      break;
  }
  tag[length] = '\0';
  skip_white_space(in);
  // A word that a read error may have cut short is not a tag.
  return in.error == na_no_error;
}
