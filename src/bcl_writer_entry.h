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
//   unsigned lay_area(unsigned char* entry, const unsigned char* tag, unsigned tag_length,
//                     const unsigned char* description, unsigned description_length);
//     lays mkbcl's entry for the tag, from which tag_buffer_size bytes can
//     be read, and the description at `entry`, which has room for it and for the longest
//     entry, and returns the entry's size;
//
//   void lay_fixed(unsigned char* entry, unsigned size);
//     lays the size and flags that begin every entry.
//
//   void copy_tag(unsigned char* at, const unsigned char* tag, unsigned length);
//     copies the tag for both, and may lay bytes past it.
//
// The reader has found the tag's length, so it is not looked for again.
#include <cstring>

#include "bcl_layout.h"
#include "rules.h"
#include "tag_buffer.h"

/// The longest tag that copy_tag copies in two copies of 16 bytes.
const unsigned quick_tag_length = 32;

// The tag goes in fixed copies of 16 bytes, since a compiler may take a
// string instruction for one copy of 52, which costs more: 32 bytes, which
// hold nearly every tag of a real list, so that the one branch on the
// length is nearly always the same way, and a whole tag buffer's beyond
// them; the longest entry's room holds them, and what they lay past the
// tag the rest of the entry overwrites.  The DOS program's string copy
// takes a step for every four bytes, and copies the tag alone.
inline void copy_tag(unsigned char* at, const unsigned char* tag, unsigned length) {
  if (dos_rules) {
    std::memcpy(at, tag, length);
    return;
  }
  std::memcpy(at, tag, 16);
  std::memcpy(at + 16, tag + 16, 16);
  if (length > quick_tag_length) {
    std::memcpy(at + 32, tag + 32, 16);
    std::memcpy(at + 48, tag + 48, tag_buffer_size - 48);
  }
}

// Byte by byte, the stores leave the compiler to merge them.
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
  copy_tag(strings, reinterpret_cast<const unsigned char*>(tag), length);
  unsigned char* end = strings + length;
  end[0] = 0;
  end[1] = 0;
  end[2] = 0;
  end[3] = 0;  // past the entry: the four zeros take one store
  return size;
}

// An entry's size and flags, those of lay_entry, byte by byte: stores that
// the compiler merges, where a copy of them would wait for the stores.
inline void lay_fixed(unsigned char* entry, unsigned size) {
  entry[0] = static_cast<unsigned char>(size & 0xFF);
  entry[1] = static_cast<unsigned char>(size >> 8);
  entry[2] = static_cast<unsigned char>(bcl_area_mail);
  // The rest of the flags and the reserved bytes, one store each: as a
  // loop, the DOS program's compiler kept them a loop.
  entry[3] = entry[4] = entry[5] = entry[6] = entry[7] = entry[8] = entry[9] = 0;
}

// Three strings, as FMail writes them: the tag, the description and an
// empty administrator's address.
inline unsigned lay_area(unsigned char* entry, const unsigned char* tag, unsigned tag_length,
                         const unsigned char* description, unsigned description_length) {
  unsigned char* at = entry + bcl_entry_strings_offset;
  copy_tag(at, tag, tag_length);
  unsigned size = bcl_entry_fixed_size + tag_length + description_length;
  lay_fixed(entry, size);
  at += tag_length;
  at[0] = 0;
  ++at;
  if (description_length != 0)
    std::memcpy(at, description, description_length);
  at[description_length] = 0;
  at[description_length + 1] = 0;
  return size;
}

#endif
