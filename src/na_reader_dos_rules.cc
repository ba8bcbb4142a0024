// The reader for the DOS rules, made for the DOS program's processor, which
// has no vector instructions: a word's end is found a byte at a time, by one
// compare a byte, since every byte that is not a word byte lies at or below
// last_separator.

#include "na_block.h"

namespace {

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

void write_usual_entries(na_input& in, block_output& out) {
  write_usual_entries_with<first_low_byte>(in, out);
}

}  // namespace
