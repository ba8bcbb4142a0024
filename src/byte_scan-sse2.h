#ifndef TORVEX_BYTE_SCAN_SSE2_H
#define TORVEX_BYTE_SCAN_SSE2_H

#include <emmintrin.h>

#include "byte_scan-portable.h"

// Also compiled into a 32-bit x86 program built without SSE2, which calls
// these only on a processor that has it.
#define TORVEX_SSE2 __attribute__((target("sse2")))

const unsigned sse2_scan_span = 32;

// Returns one bit, lowest first, for each of the 16 `bytes` that lies at or
// below `top`, a vector of 16 copies of the highest value sought.
TORVEX_SSE2 inline unsigned bytes_at_most(__m128i bytes, __m128i top) {
  // Only a byte no greater than `top` is its own minimum with it.
  __m128i found = _mm_cmpeq_epi8(_mm_min_epu8(bytes, top), bytes);
  return static_cast<unsigned>(_mm_movemask_epi8(found));
}

TORVEX_SSE2 inline __m128i load_16(const unsigned char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

TORVEX_SSE2 inline unsigned first_at_most(__m128i low, __m128i high, unsigned limit) {
  __m128i top = _mm_set1_epi8(static_cast<char>(limit - 1));
  unsigned found = bytes_at_most(low, top) | bytes_at_most(high, top) << 16;
  if (found == 0)
    return sse2_scan_span;
  return static_cast<unsigned>(__builtin_ctz(found));
}

TORVEX_SSE2 inline unsigned sse2_bytes_before_below(const void* at, unsigned limit) {
  const unsigned char* bytes = static_cast<const unsigned char*>(at);
  return first_at_most(load_16(bytes), load_16(bytes + 16), limit);
}

TORVEX_SSE2 inline unsigned sse2_copy_before_below(void* to, const void* from,
                                                   unsigned limit) {
  const unsigned char* bytes = static_cast<const unsigned char*>(from);
  __m128i low = load_16(bytes);
  __m128i high = load_16(bytes + 16);
  __m128i* copy = static_cast<__m128i*>(to);
  _mm_storeu_si128(copy, low);
  _mm_storeu_si128(copy + 1, high);
  return first_at_most(low, high, limit);
}

/// Bytes of a window of sse2_bits_below: one for each bit of an unsigned long.
const unsigned sse2_window = 8 * sizeof(unsigned long);

/// Returns a bit, lowest first, for each of the sse2_window bytes at `at`
/// that lies below `limit` (1 to 128); all of them must be readable.
TORVEX_SSE2 inline unsigned long sse2_bits_below(const void* at, unsigned limit) {
  const unsigned char* bytes = static_cast<const unsigned char*>(at);
  __m128i top = _mm_set1_epi8(static_cast<char>(limit - 1));
  __m128i zero = _mm_setzero_si128();
  unsigned long bits = 0;
  // A byte no greater than `top` is all that `top` takes to nothing.
  for (unsigned done = 0; done < sse2_window; done += 16) {
    __m128i over = _mm_subs_epu8(load_16(bytes + done), top);
    unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(over, zero)));
    bits |= static_cast<unsigned long>(found) << done;
  }
  return bits;
}

/// Windows of sse2_window bytes whose places are fixed as a loop starts, a
/// bit for each byte below a limit, the next window's bits found a window
/// early: no window's load waits on where the loop has got to.
struct sse2_windows {
  const unsigned char* base;  // the window's first byte
  // The last window's place whose next one the block's padding holds.
  const unsigned char* last;
  unsigned long bits;   // the window's bytes not yet passed
  unsigned long ahead;  // the next window's
};

/// Starts `w` at `at`, from which `readable` bytes may be read; returns
/// false when they hold no two windows.
TORVEX_SSE2 inline bool sse2_start_windows(sse2_windows& w, const unsigned char* at,
                                           unsigned readable, unsigned limit) {
  if (readable < 2 * sse2_window)
    return false;
  w.base = at;
  w.last = at + (readable - 2 * sse2_window);
  w.bits = sse2_bits_below(at, limit);
  w.ahead = sse2_bits_below(at + sse2_window, limit);
  return true;
}

/// Moves `w` on to its next window; returns false when the padding holds
/// none after that one.
TORVEX_SSE2 inline bool sse2_next_window(sse2_windows& w, unsigned limit) {
  w.base += sse2_window;
  if (w.base > w.last)
    return false;
  w.bits = w.ahead;
  w.ahead = sse2_bits_below(w.base + sse2_window, limit);
  return true;
}

/// The tag copy of bcl2na's usual entries with the SSE2 scan (see
/// tag_copy.h).
struct sse2_tag_copy {
  static const unsigned read_ahead = sse2_scan_span;
  TORVEX_SSE2 static bool copy(unsigned char* to, const unsigned char* tag, unsigned length) {
    return length - 1 < sse2_scan_span - 1 && sse2_copy_before_below(to, tag, 1) == length;
  }
};

#endif
