#ifndef TORVEX_TAG_COPY_H
#define TORVEX_TAG_COPY_H

// bcl2na's copy of the tag of a usual entry (take_usual_entries in
// bcl_reader.h), from every variant a class `tag_copy` (the 32-bit x86
// program has one of two, sse2_tag_copy and portable_tag_copy, as it chose
// its scans: TORVEX_CHOSEN_SCAN says so) with
//
//   static const unsigned read_ahead;
//     how many bytes `copy` reads from the tag's start, whatever its length;
//
//   static bool copy(unsigned char* to, const unsigned char* tag, unsigned length);
//     returns true when the first zero byte from `tag` on lies `length`
//     bytes on, `length` being one it takes (1 and more, up to a bound of
//     its own, 51 at least or the scan's span less one); the tag's bytes
//     are then at `to`, which has room for 64, and past them there, as
//     anyway when it returns false, bytes left undefined.
//
// Each scan of byte_scan.h has its own; the DOS rules' reader scans without
// them, and their tag copy is the DOS program's own.
#include <cstring>

#include "byte_scan.h"
#include "tag_buffer.h"

/// The DOS program's tag copy, of 1 to 51 bytes: one scan of the tag and
/// its zero byte, and a copy a word a step.  It reads no further.
struct dos_tag_copy {
  static const unsigned read_ahead = 0;
  static bool copy(unsigned char* to, const unsigned char* tag, unsigned length) {
    if (length - 1 >= tag_buffer_size - 1 || std::memchr(tag, 0, length + 1) != tag + length)
      return false;
    std::memcpy(to, tag, length);
    return true;
  }
};

#ifdef TORVEX_DOS_RULES
typedef dos_tag_copy tag_copy;
#elif defined(TORVEX_SSE2_SCAN)
typedef sse2_tag_copy tag_copy;
#elif defined(TORVEX_CHOSEN_SCAN)
#include "byte_scan-sse2.h"
#else
typedef portable_tag_copy tag_copy;
#endif

#endif
