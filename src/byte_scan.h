#ifndef TORVEX_BYTE_SCAN_H
#define TORVEX_BYTE_SCAN_H

// The reader looks for the end of a word and the writer for the end of a
// tag many bytes at a time.  This header gives the writer
//
//   unsigned copy_tag(unsigned char* to, const char* tag);
//     copies the zero-terminated tag in its tag buffer to `to`, which has
//     room for the whole buffer, and returns the tag's length; what lies
//     past the tag in `to` is left undefined;
//
// and the host reader, from each variant but the DOS one,
//
//   const unsigned scan_span;
//     how many bytes one scan looks at, at most the tag buffer's size;
//
//   unsigned bytes_before_below(const void* at, unsigned limit);
//     returns how many of the scan_span bytes from `at` come before the
//     first one whose value is below `limit` (1 to 128), or scan_span if
//     none is; all scan_span bytes must be readable.
//
// The DOS rules go with the DOS program's own variant, which has only
// copy_tag, so that a host build with them copies as the DOS program does;
// elsewhere SSE2 where the compiler offers it, and a machine word at a time
// where it does not.
#include "rules.h"
#ifdef TORVEX_DOS_RULES
#include "byte_scan-dos.h"
#else
#if defined(__SSE2__) && defined(__GNUC__)
#include "byte_scan-sse2.h"
#else
#include "byte_scan-portable.h"
#endif
#include <cstring>

#include "tag_buffer.h"

// A tag shorter than one scan, the usual kind, is found and moved by
// fixed-size loads that match the reader's fixed-size copy.
inline unsigned copy_tag(unsigned char* to, const char* tag) {
  unsigned length = bytes_before_below(tag, 1);
  if (length < scan_span) {
    std::memcpy(to, tag, scan_span);
    return length;
  }
  std::memcpy(to, tag, tag_buffer_size);
  return static_cast<unsigned>(std::strlen(tag));
}
#endif

#endif
