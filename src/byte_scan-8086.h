#ifndef TORVEX_BYTE_SCAN_8086_H
#define TORVEX_BYTE_SCAN_8086_H

#include <cstring>

#include "tag_buffer.h"

// bcl2na's usual tag (see byte_scan.h), of 1 to 51 bytes: one scan of the
// tag and its zero byte, and a copy a word a step.  It reads no further.
inline bool copy_tag_of_length(unsigned char* to, const unsigned char* tag,
                               unsigned length) {
  if (length - 1 >= tag_buffer_size - 1 || std::memchr(tag, 0, length + 1) != tag + length)
    return false;
  std::memcpy(to, tag, length);
  return true;
}

struct dos_tag_copy {
  static const unsigned read_ahead = 0;
  static bool copy(unsigned char* to, const unsigned char* tag, unsigned length) {
    return copy_tag_of_length(to, tag, length) != 0;
  }
};

#endif
