// The reader for the DOS rules, made for a 16-bit processor: a byte at a
// time, no pass over a block before it is read, and only 16-bit arithmetic.
// A word is found by one compare a byte, since every byte that is not a
// word byte lies at or below 0x20, and moved by one string copy.

#include "na_block.h"

namespace {

// The bytes are taken as they are, which spares a 16-bit processor a pass
// over each block.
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
#ifdef __WATCOMC__
// In the processor's own terms, for the DOS compiler: eight compares a
// round, and the word moved a word a step (20h is last_separator, 33h the
// longest tag).  The C++ below is the same function for the host's
// DOS-rules build and its tests.
unsigned take_usual_word(const unsigned char*& next, char* tag);
#pragma aux take_usual_word = \
  "    mov si,[bx]" \
  "    cmp byte ptr [si],20h" "jbe e0" \
  "up: cmp byte ptr 1[si],20h" "jbe e1" \
  "    cmp byte ptr 2[si],20h" "jbe e2" \
  "    cmp byte ptr 3[si],20h" "jbe e3" \
  "    cmp byte ptr 4[si],20h" "jbe e4" \
  "    cmp byte ptr 5[si],20h" "jbe e5" \
  "    cmp byte ptr 6[si],20h" "jbe e6" \
  "    cmp byte ptr 7[si],20h" "jbe e7" \
  "    add si,8" "cmp byte ptr [si],20h" "ja up" "jmp e0" \
  "e7: add si,7" "jmp e0" "e6: add si,6" "jmp e0" "e5: add si,5" "jmp e0" \
  "e4: add si,4" "jmp e0" "e3: add si,3" "jmp e0" "e2: inc si" \
  "e1: inc si" \
  "e0: cmp word ptr [si],0a0dh" "jne no" \
  "    cmp byte ptr 2[si],20h" "jbe no" \
  "    mov cx,si" "sub cx,[bx]" "jcxz no" "cmp cx,33h" "ja no" \
  "    mov ax,cx" "mov si,[bx]" "push ds" "pop es" \
  "    shr cx,1" "rep movsw" "adc cx,cx" "rep movsb" "mov [di],cl" \
  "    inc si" "inc si" "mov [bx],si" "jmp done" \
  "no: xor ax,ax" \
  "done:" \
  parm [bx] [di] value [ax] modify exact [ax cx si di es]
#else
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
#endif

}  // namespace

// The usual word has a line of its own, ended by CR LF, with the next word
// right after it; the rest goes the longer way.
unsigned read_na_tag(na_input& in, char* tag) {
  unsigned length = take_usual_word(in.next, tag);
  return length != 0 ? length : read_any_word(in, tag);
}
