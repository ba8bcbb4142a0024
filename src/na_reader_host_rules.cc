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

#if defined(TORVEX_SSE2_SCAN) || defined(TORVEX_CHOSEN_SCAN)
// The usual lines' loop of the SSE2 scan.  Where each word ends is found in
// windows whose places are fixed as the loop starts, each a bit for each of
// its low bytes, so that one word's end waits on no load that the word
// before it ended: the loop runs at the pace of its work, not of the scan's
// latency.  The words near the block's end, past the last window that the
// block's padding holds, are read_na_tag's, as are any the other loop leaves.
TORVEX_SSE2 inline void sse2_write_usual_entries_by_window(na_input& in, block_output& out) {
  const unsigned char* at = in.next;
  const unsigned char* base = at;
  // Bytes from `base` to the readable end of the block, which must hold
  // the window at `base` and the one after it.
  unsigned readable = static_cast<unsigned>(in.end - base) + tag_buffer_size;
  if (readable < 2 * sse2_window)
    return;
  unsigned long bits = sse2_bits_below(base, last_separator + 1);
  // The next window's bits, found before they are needed, so that the
  // mispredicted step to it does not wait for them too.
  unsigned long ahead = sse2_bits_below(base + sse2_window, last_separator + 1);
  unsigned char* to = room_for_entry(out);
  const unsigned char* full = out.block + io_block_size;
  for (;;) {
    while (bits == 0) {
      base += sse2_window;
      readable -= sse2_window;
      if (readable < 2 * sse2_window)
        goto done;
      // The LF of a CR LF may open the window, before `at`.
      bits = ahead & ~static_cast<unsigned long>(at > base);
      ahead = sse2_bits_below(base + sse2_window, last_separator + 1);
    }
    unsigned long low = static_cast<unsigned long>(__builtin_ctzl(bits));
    const unsigned char* stop = base + low;
    unsigned length = static_cast<unsigned>(stop - at);
    unsigned line_end = usual_line_end(stop);
    if (line_end == 0 || length - 1 >= tag_buffer_size - 1)
      break;
    to += lay_entry(to, reinterpret_cast<const char*>(at), length);
    at = stop + line_end;
    // The line end's bits and the one after it, which `at`'s word byte
    // leaves clear after an LF.
    bits &= 0 - (4UL << low);
    if (to >= full) {
      out.used = static_cast<unsigned>(to - out.block);
      to = room_for_entry(out);
    }
  }
done:
  in.next = at;
  out.used = static_cast<unsigned>(to - out.block);
}
#endif

#ifdef TORVEX_CHOSEN_SCAN
// Each is the loop with its scan inlined, chosen once a run of usual lines
// rather than called through a pointer once a word.
__attribute__((flatten)) TORVEX_SSE2 void sse2_write_usual_entries(
    na_input& in, block_output& out) {
  sse2_write_usual_entries_by_window(in, out);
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
#elif defined(TORVEX_SSE2_SCAN)
void write_usual_entries(na_input& in, block_output& out) {
  sse2_write_usual_entries_by_window(in, out);
}
#else
void write_usual_entries(na_input& in, block_output& out) {
  write_usual_entries_with<first_low_byte>(in, out);
}
#endif

}  // namespace
