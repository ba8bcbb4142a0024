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

/// The tag copy of bcl2na's usual entries with the SSE2 scan (see
/// tag_copy.h).
struct sse2_tag_copy {
  static const unsigned read_ahead = sse2_scan_span;
  TORVEX_SSE2 static bool copy(unsigned char* to, const unsigned char* tag, unsigned length) {
    return length - 1 < sse2_scan_span - 1 && sse2_copy_before_below(to, tag, 1) == length;
  }
};

#endif
