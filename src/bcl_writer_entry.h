#ifndef TORVEX_BCL_WRITER_ENTRY_H
#define TORVEX_BCL_WRITER_ENTRY_H

// The writer's hot path, one entry of the BCL file:
//
//   unsigned lay_entry(unsigned char* entry, const char* tag, unsigned length);
//     lays the entry for the tag of `length` characters, zero-terminated in
//     its tag buffer, at `entry`, which has room for the longest entry, and
//     returns the entry's size; what lies past the entry is left undefined.
//
// The reader has found the tag's length, so it is not looked for again.
#include <cstring>

#include "bcl_layout.h"
#include "rules.h"
#include "tag_buffer.h"

// Byte by byte, the stores leave the compiler to merge them.  The whole tag
// buffer is copied, which takes no branch on the length: the longest
// entry's room holds it.  The DOS program's string copy takes a step for
// every four bytes, and copies the tag alone.
inline unsigned lay_entry(unsigned char* entry, const char* tag, unsigned length) {
  entry[1] = 0;
  entry[2] = static_cast<unsigned char>(bcl_area_mail);  // flags1
  entry[3] = 0;
  entry[4] = 0;
  entry[5] = 0;
  entry[6] = 0;
  entry[7] = 0;
  entry[8] = 0;
  entry[9] = 0;
  std::memcpy(entry + bcl_entry_strings_offset, tag, dos_rules ? length : tag_buffer_size);
  unsigned char* end = entry + bcl_entry_strings_offset + length;
  end[0] = 0;
  end[1] = 0;
  end[2] = 0;
  unsigned size = length + bcl_entry_fixed_size;
  entry[0] = static_cast<unsigned char>(size);  // entry_length, low byte
  return size;
}

#endif
