// The reader for the DOS rules, made for the DOS program's processor, which
// has no vector instructions: a word's end is found a byte at a time, by one
// compare a byte, since every byte that is not a word byte lies at or below
// last_separator.

#include "byte_scan.h"
#include "na_block.h"

namespace {

// Four compares a round keep the loop's own cost low.
inline const unsigned char* first_low_byte(const unsigned char* at) {
  return first_below_by_fours(at, last_separator + 1);
}

void write_usual_entries(na_input& in, block_output& out) {
  write_usual_entries_with<first_low_byte>(in, out);
}

}  // namespace
