// The reader for the DOS rules, made for the DOS program's processor, which
// has no vector instructions: a byte at a time, and no pass over a block
// before it is read.
// A word is found by one compare a byte, since every byte that is not a
// word byte lies at or below 0x20, and moved by one string copy.

#include "na_block.h"

namespace {

// The bytes are taken as they are, which spares the DOS program a pass over
// each block.
void prepare_block(unsigned char* /*bytes*/, std::size_t /*count*/) {}

const unsigned char last_separator = 0x20;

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

// Reads a word from `in.next` on, whatever ends it, as read_na_tag does.
unsigned read_any_word(na_input& in, char* tag) {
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

// Takes the usual word, of 1 to 51 bytes from `next` up to CR LF and a
// word byte, into `tag`, zero-terminated, moves `next` to that word byte and
// returns the word's length; returns 0, with nothing changed, if the word
// at `next` is not the usual one.
inline unsigned take_usual_word(const unsigned char*& next, char* tag) {
  const unsigned char* stop = first_low_byte(next);
  unsigned length = static_cast<unsigned>(stop - next);
  if (stop[0] != '\r' || stop[1] != '\n' || stop[2] <= last_separator ||
      length - 1 >= tag_buffer_size - 1)
    return 0;
  std::memcpy(tag, next, length);
  tag[length] = '\0';
  next = stop + 2;
  return length;
}

}  // namespace

// The usual word has a line of its own, ended by CR LF, with the next word
// right after it; the rest goes the longer way.
unsigned read_na_tag(na_input& in, char* tag) {
  unsigned length = take_usual_word(in.next, tag);
  return length != 0 ? length : read_any_word(in, tag);
}
