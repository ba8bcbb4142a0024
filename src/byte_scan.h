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
//     none is; all scan_span bytes must be readable.
//
// Each variant also has a scan that copies the bytes it looks at,
//
//   unsigned ..._copy_before_below(void* to, const void* from, unsigned limit);
//     copies the scan_span bytes at `from` to `to` and returns
//     ..._bytes_before_below(from, limit).
//
// The build chooses (CMakeLists.txt): TORVEX_SSE2_SCAN, SSE2; or
// TORVEX_CHOSEN_SCAN, SSE2 or the portable scan as the processor allows;
// or neither, the portable scan.  The DOS rules' reader scans without them,
// and their tag copy is the DOS program's own (tag_copy.h).
#include "byte_scan-portable.h"

// Each branch names the functions that the ones below stand for.
#if defined(TORVEX_SSE2_SCAN)
#include "byte_scan-sse2.h"
const unsigned scan_span = sse2_scan_span;
#define TORVEX_SCAN sse2_bytes_before_below

#elif defined(TORVEX_CHOSEN_SCAN)
#include "byte_scan-x86.h"
const unsigned scan_span = x86_scan_span;
#define TORVEX_SCAN chosen_bytes_before_below

#else
const unsigned scan_span = portable_scan_span;
#define TORVEX_SCAN portable_bytes_before_below
#endif

inline unsigned bytes_before_below(const void* at, unsigned limit) {
  return TORVEX_SCAN(at, limit);
}

#undef TORVEX_SCAN

/// Returns the first byte from `at` on below `limit`, one compare a byte and
/// four a round, for a processor without vector instructions (the DOS
/// rules'); one such byte must lie ahead, and the three after it be readable.
inline const unsigned char* first_below_by_fours(const unsigned char* at, unsigned limit) {
  // The round that finds it is tested no further.
  while (at[0] >= limit && at[1] >= limit && at[2] >= limit && at[3] >= limit)
    at += 4;
  if (at[0] < limit)
    return at;
  if (at[1] < limit)
    return at + 1;
  return at[2] < limit ? at + 2 : at + 3;
}

#endif
