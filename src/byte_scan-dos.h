#ifndef TORVEX_BYTE_SCAN_DOS_H
#define TORVEX_BYTE_SCAN_DOS_H

#include <cstring>

// A 16-bit processor finds a zero byte and moves a tag fastest with its
// string instructions, a byte or a word a step, which the compiler makes
// of these library calls.
inline unsigned copy_tag(unsigned char* to, const char* tag) {
  unsigned length = static_cast<unsigned>(std::strlen(tag));
  std::memcpy(to, tag, length);
  return length;
}

#endif
