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
// The SSE2 loop over the usual lines finds where each word ends in windows
// whose places are fixed as it starts, a bit for each low byte, so that a
// word's end waits on no load that the word before it ended: it runs at the
// pace of its work, not of the scan's latency.
struct window_loop {
  const unsigned char* at;  // the next word
  sse2_windows w;
  unsigned char* to;
  const unsigned char* full;
};

// Writes the entry of the usual line at `l.at`; returns false where it
// finds none, the line then being read_na_tag's, as are the words past the
// last window.
TORVEX_SSE2 inline bool take_usual_line(window_loop& l, block_output& out) {
  sse2_windows& w = l.w;
  while (w.bits == 0) {
    if (!sse2_next_window(w, last_separator + 1))
      return false;
    // The LF of a CR LF may open the window, before `at`.
    w.bits &= ~static_cast<unsigned long>(l.at > w.base);
  }
  unsigned long low = static_cast<unsigned long>(__builtin_ctzl(w.bits));
  const unsigned char* stop = w.base + low;
  unsigned length = static_cast<unsigned>(stop - l.at);
  unsigned line_end = usual_line_end(stop);
  if (line_end == 0 || length - 1 >= tag_buffer_size - 1)
    return false;
  l.to += lay_entry(l.to, reinterpret_cast<const char*>(l.at), length);
  l.at = stop + line_end;
  // The line end's bits and the one after it, which the next word's first
  // byte leaves clear after an LF.
  w.bits &= 0 - (4UL << low);
  if (l.to >= l.full) {
    out.used = static_cast<unsigned>(l.to - out.block);
    l.to = room_for_entry(out);
  }
  return true;
}

TORVEX_SSE2 inline void sse2_write_usual_entries_by_window(na_input& in, block_output& out) {
  window_loop l;
  l.at = in.next;
  unsigned readable = static_cast<unsigned>(in.end - l.at) + tag_buffer_size;
  if (!sse2_start_windows(l.w, l.at, readable, last_separator + 1))
    return;
  l.to = room_for_entry(out);
  l.full = out.block + io_block_size;
  // Two lines a round, which the compiler schedules side by side.
  while (take_usual_line(l, out) && take_usual_line(l, out)) {
  }
  in.next = l.at;
  out.used = static_cast<unsigned>(l.to - out.block);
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
