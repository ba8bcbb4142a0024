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

const unsigned long every_byte = ~0UL / 255;  // 0x0101...01
const unsigned chunk_size = sizeof(unsigned long);

// Returns the high bit of each of the chunk_size bytes at `at` that lies
// below 0x21, exact for the first of them.
unsigned long low_bytes(const unsigned char* at) {
  unsigned long chunk;
  std::memcpy(&chunk, at, sizeof chunk);
  return (chunk - every_byte * 0x21) & ~chunk & every_byte * 0x80;
}

// Returns the index of the first byte flagged in `flags` (from the chunk at
// `at`), or chunk_size if none is.
unsigned first_flagged(const unsigned char* at, unsigned long flags) {
  const unsigned long one = 1;
  if (*reinterpret_cast<const unsigned char*>(&one) != 1) {  // big-endian
    unsigned i = 0;
    while (i < chunk_size && at[i] > 0x20)
      ++i;
    return i;
  }
  // The bits below the lowest flag, one per byte, add up to its index;
  // with no flag, to chunk_size.
  unsigned long below = (((flags & (0 - flags)) >> 7) - 1) & every_byte;
  return static_cast<unsigned>((below * every_byte) >> (8 * (chunk_size - 1)));
}

// Returns the first byte from `at` on that is not a word byte.  Every byte
// that is not one lies below 0x21, so the scan looks for such a byte in three
// chunks at once, choosing among them without a branch: a tag that ends in
// them costs no guess about its length.  The table then says whether the
// byte found ends the word.
const unsigned char* end_of_word_bytes(const unsigned char* at) {
  for (;;) {
    // All ones while no chunk so far has flagged a byte.
    unsigned long flags = low_bytes(at);
    unsigned long none = 0 - static_cast<unsigned long>(flags == 0);
    unsigned skip = static_cast<unsigned>(none & chunk_size);
    flags |= low_bytes(at + chunk_size) & none;
    none = 0 - static_cast<unsigned long>(flags == 0);
    skip += static_cast<unsigned>(none & chunk_size);
    flags |= low_bytes(at + 2 * chunk_size) & none;
    unsigned low = skip + first_flagged(at + skip, flags);
    at += low;
    if (low < 3 * chunk_size) {
      if (byte_classes[*at] != word_byte)
        return at;
      ++at;
    }
  }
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
  unsigned length = 0;
  for (;;) {
    const unsigned char* stop = end_of_word_bytes(at);
    unsigned count = static_cast<unsigned>(stop - at);
    unsigned room = tag_buffer_size - 1 - length;
    if (length == 0)
      std::memcpy(tag, at, tag_buffer_size);  // a fixed size copies fastest
    else
      std::memcpy(tag + length, at, count < room ? count : room);
    if (count > room) {
      tag[tag_buffer_size - 1] = '\0';
      in.error = na_tag_too_long;
      return false;
    }
    length += count;
    at = stop;
    unsigned char kind = byte_classes[*at];
    if (kind == white_space)
      break;
    if (kind == dropped)
      ++at;
    else if (at_block_end(in, at) && fill_block(in))
      at = in.next;
    else
      break;  // an end mark, or the end of the input
  }
  tag[length] = '\0';
  skip_white_space(in, at);
  // A word that a read error may have cut short is not a tag.
  return in.error == na_no_error;
}
