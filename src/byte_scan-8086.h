#ifndef TORVEX_BYTE_SCAN_8086_H
#define TORVEX_BYTE_SCAN_8086_H

#include <cstring>

// The tag found and moved as the DOS program does it, by a scan for its
// zero byte and one copy, in a host build with the DOS rules; the DOS
// compiler is given the whole entry in the processor's own instructions
// (bcl_entry-8086.h).
inline unsigned copy_tag(unsigned char* to, const char* tag) {
  unsigned length = static_cast<unsigned>(std::strlen(tag));
  std::memcpy(to, tag, length);
  return length;
}

#endif
