// The reader for the host rules: a word's end is found many bytes at a time.

#include "byte_scan.h"
#ifdef TORVEX_CHOSEN_SCAN
#include "byte_scan-sse2.h"  // the loop's SSE2 variant
#endif
#include "na_block.h"

namespace {

// Returns the first byte from `at` on that lies at or below last_separator,
// by `scan`, which looks at `span` bytes at a time.
template <unsigned (*scan)(const void*, unsigned), unsigned span>
inline const unsigned char* first_low_byte_by(const unsigned char* at) {
  for (;;) {
    unsigned high = scan(at, last_separator + 1);
    at += high;
    if (high < span)
      return at;
  }
}

inline const unsigned char* first_low_byte(const unsigned char* at) {
  return first_low_byte_by<bytes_before_below, scan_span>(at);
}

#ifdef TORVEX_CHOSEN_SCAN
// Each is the loop with its scan inlined, chosen once a run of usual lines
// rather than called through a pointer once a word.
__attribute__((flatten)) TORVEX_SSE2 void sse2_write_usual_entries(
    na_input& in, block_output& out) {
  write_usual_entries_with<first_low_byte_by<sse2_bytes_before_below, sse2_scan_span> >(in, out);
}

__attribute__((flatten)) void portable_write_usual_entries(na_input& in, block_output& out) {
  write_usual_entries_with<first_low_byte_by<portable_bytes_before_below, portable_scan_span> >(
      in, out);
}

void write_usual_entries(na_input& in, block_output& out) {
  if (sse2_chosen())
    sse2_write_usual_entries(in, out);
  else
    portable_write_usual_entries(in, out);
}
#else
void write_usual_entries(na_input& in, block_output& out) {
  write_usual_entries_with<first_low_byte>(in, out);
}
#endif

}  // namespace
