// The reader for the host rules: white space becomes zero bytes as each
// block arrives, and a word's end is found many bytes at a time.

#include "byte_scan.h"
#include "na_block.h"

namespace {

// White space becomes zero bytes, which are white space too: the copy of a
// word then carries its own terminating zero.
void prepare_block(unsigned char* bytes, std::size_t count) {
  blank_white_space(bytes, count);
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

}  // namespace

unsigned read_na_tag(na_input& in, char* tag) {
  if (!skip_white_space(in, in.next))
    return 0;
  // The position is kept in locals rather than in `in`: the stores into
  // `tag` could otherwise change `in.next` as far as the compiler knows.
  const unsigned char* at = in.next;
  // Usually one scan's copy holds the whole word and, after it, the white
  // space that the block turned into the tag's terminating zero.
  unsigned length = copy_before_below(tag, at, 0x21);
  const unsigned char* stop = at + length;
  if (length == scan_span || *stop != '\0') {
    stop = end_of_word_bytes(at);
    std::memcpy(tag, at, tag_buffer_size);  // a fixed size copies fastest
    length = static_cast<unsigned>(stop - at);
    if (*stop != '\0' || length >= tag_buffer_size) {
      stop = finish_word(in, tag, at, length, stop);
      if (stop == 0)
        return 0;
    }
  }
  skip_white_space(in, stop);
  // A word that a read error may have cut short is not a tag.
  return in.error == na_no_error ? length : 0;
}
