#ifndef TORVEX_BYTE_SCAN_H
#define TORVEX_BYTE_SCAN_H

// The reader looks for the end of a word and the writer for the end of a
// tag many bytes at a time.  Each variant defines:
//
//   const unsigned scan_span;
//     how many bytes one scan looks at, at most the tag buffer's size;
//
//   unsigned bytes_before_below(const void* at, unsigned limit);
//     returns how many of the scan_span bytes from `at` come before the
//     first one whose value is below `limit` (1 to 128), or scan_span if
//     none is; all scan_span bytes must be readable.
//
// SSE2 where the compiler offers it.  No DOS machine has it, so a host
// build with the DOS rules scans as the DOS program does.
#if defined(__SSE2__) && defined(__GNUC__) && !defined(TORVEX_DOS)
#include "byte_scan-sse2.h"
#else
#include "byte_scan-portable.h"
#endif

#endif
