#ifndef TORVEX_BYTE_SCAN_H
#define TORVEX_BYTE_SCAN_H

// The host reader looks for the end of a word many bytes at a time.  This
// header gives it, from each variant,
//
//   const unsigned scan_span;
//     how many bytes one scan looks at, at most the tag buffer's size;
//
//   unsigned bytes_before_below(const void* at, unsigned limit);
//     returns how many of the scan_span bytes from `at` come before the
//     first one whose value is below `limit` (1 to 128), or scan_span if
//     none is; all scan_span bytes must be readable;
//
//   unsigned copy_before_below(void* to, const void* from, unsigned limit);
//     copies the scan_span bytes at `from` to `to` and returns
//     bytes_before_below(from, limit);
//
//   void blank_white_space(unsigned char* bytes, std::size_t count);
//     turns each of the `count` bytes that is white space (a space, or
//     from 0x09 to 0x0D) into a zero byte.
//
// The build chooses (CMakeLists.txt): TORVEX_SSE2_SCAN, SSE2; or
// TORVEX_CHOSEN_SCAN, SSE2 or the portable scan as the processor allows;
// or neither, the portable scan.  The DOS rules' reader scans without them,
// and their tag copy is the DOS program's own (tag_copy.h).
#include <cstddef>

#include "byte_scan-portable.h"

// Each branch names the functions that the ones below stand for.
#if defined(TORVEX_SSE2_SCAN)
#include "byte_scan-sse2.h"
const unsigned scan_span = sse2_scan_span;
#define TORVEX_SCAN sse2_bytes_before_below
#define TORVEX_COPY sse2_copy_before_below
#define TORVEX_BLANK sse2_blank_white_space

#elif defined(TORVEX_CHOSEN_SCAN)
#include "byte_scan-x86.h"
const unsigned scan_span = x86_scan_span;
#define TORVEX_SCAN chosen_bytes_before_below
#define TORVEX_COPY chosen_copy_before_below
#define TORVEX_BLANK chosen_blank_white_space

#else
const unsigned scan_span = portable_scan_span;
#define TORVEX_SCAN portable_bytes_before_below
#define TORVEX_COPY portable_copy_before_below
#define TORVEX_BLANK portable_blank_white_space
#endif

inline unsigned bytes_before_below(const void* at, unsigned limit) {
  return TORVEX_SCAN(at, limit);
}

inline unsigned copy_before_below(void* to, const void* from, unsigned limit) {
  return TORVEX_COPY(to, from, limit);
}

inline void blank_white_space(unsigned char* bytes, std::size_t count) {
  TORVEX_BLANK(bytes, count);
}

#undef TORVEX_SCAN
#undef TORVEX_COPY
#undef TORVEX_BLANK

#endif
