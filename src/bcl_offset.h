#ifndef TORVEX_BCL_OFFSET_H
#define TORVEX_BCL_OFFSET_H

/// A place in a file, held in two parts so that it goes past 4 GiB where
/// unsigned long has 32 bits and C++98 has nothing longer: `units` of 65536
/// bytes, and `bytes`, below 65536, after them.
struct bcl_offset {
  unsigned long units;
  unsigned long bytes;
};

/// Characters that format_bcl_offset writes at most, its zero byte included.
const unsigned bcl_offset_text_size = 26;

/// Moves `at` on by `count` bytes.
void advance_bcl_offset(bcl_offset& at, unsigned long count);

/// Writes `at` in decimal, zero-terminated, into `text`.
void format_bcl_offset(const bcl_offset& at, char* text);

#endif
