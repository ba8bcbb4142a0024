#ifndef TORVEX_BCL_WRITER_ENTRY_H
#define TORVEX_BCL_WRITER_ENTRY_H

// The writer's hot path, one entry of the BCL file:
//
//   unsigned lay_entry(unsigned char* entry, const char* tag, unsigned length);
//     lays the entry for the `length` characters at `tag`, from which
//     tag_buffer_size bytes can be read (a tag buffer, or the reader's block),
//     at `entry`, which has room for the longest entry and a byte more, and
//     returns the entry's size; what lies past the entry is left undefined.
//
// The reader has found the tag's length, so it is not looked for again.
#include <cstring>

#include "bcl_layout.h"
#include "rules.h"
#include "tag_buffer.h"

// Byte by byte, the stores leave the compiler to merge them.  The tag goes
// in fixed copies of 16 bytes, since a compiler may take a string
// instruction for one copy of 52, which costs more: 32 bytes, which hold
// nearly every tag of a real list, so that the one branch on the length
// is nearly always the same way, and a whole tag buffer's beyond them; the
// longest entry's room holds them.  The DOS program's string copy takes a
// step for every four bytes, and copies the tag alone.
inline unsigned lay_entry(unsigned char* entry, const char* tag, unsigned length) {
  unsigned size = length + bcl_entry_fixed_size;
  entry[0] = static_cast<unsigned char>(size);  // entry_length, low byte
  entry[1] = 0;
  entry[2] = static_cast<unsigned char>(bcl_area_mail);  // flags1
  entry[3] = 0;
  entry[4] = 0;
  entry[5] = 0;
  entry[6] = 0;
  entry[7] = 0;
  entry[8] = 0;
  entry[9] = 0;
  unsigned char* strings = entry + bcl_entry_strings_offset;
  if (dos_rules) {
    std::memcpy(strings, tag, length);
  } else {
    std::memcpy(strings, tag, 16);
    std::memcpy(strings + 16, tag + 16, 16);
    if (length > 32) {
      std::memcpy(strings + 32, tag + 32, 16);
      std::memcpy(strings + 48, tag + 48, tag_buffer_size - 48);
    }
  }
  unsigned char* end = strings + length;
  end[0] = 0;
  end[1] = 0;
  end[2] = 0;
  end[3] = 0;  // past the entry: the four zeros take one store
  return size;
}

#endif
