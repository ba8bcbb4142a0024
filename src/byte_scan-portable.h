#ifndef TORVEX_BYTE_SCAN_PORTABLE_H
#define TORVEX_BYTE_SCAN_PORTABLE_H

#include <cstring>

// A chunk is the bytes of an unsigned long, tested at once; a byte is
// flagged by its high bit.  A scan takes three chunks.

const unsigned chunk_size = sizeof(unsigned long);
const unsigned portable_scan_span = 3 * chunk_size;

// One in each byte of a chunk: 0x0101...01.
const unsigned long every_byte = ~0UL / 255;

// Returns the chunk at `at` with every byte flagged that lies below `limit`
// (1 to 128), and nothing else set.
inline unsigned long flags_below(const unsigned char* at, unsigned limit) {
  unsigned long chunk;
  std::memcpy(&chunk, at, sizeof chunk);
  // Seven bits plus 128 - limit carry into the high bit, and never further,
  // exactly when a byte of seven bits reaches the limit.
  const unsigned long low_bits = every_byte * 0x7F;
  unsigned long reached = ((chunk & low_bits) + every_byte * (128 - limit)) | chunk;
  return ~reached & every_byte * 0x80;
}

inline bool little_endian() {
  const unsigned long one = 1;
  return *reinterpret_cast<const unsigned char*>(&one) == 1;
}

// Returns how many bytes in memory come before the first flagged byte of
// `flags`, or chunk_size if none is flagged.
inline unsigned bytes_before_flag(unsigned long flags) {
  if (little_endian()) {
    // Keep the lowest flag and every byte below it, then count the bytes.
    flags = ((flags & (0 - flags)) >> 7) - 1;
  } else {
    // Spread the highest flag over every byte below it; the rest count.
    for (unsigned shift = 8; shift < 8 * chunk_size; shift *= 2)
      flags |= flags >> shift;
    flags = ~flags >> 7;
  }
  flags &= every_byte;
  return static_cast<unsigned>((flags * every_byte) >> (8 * (chunk_size - 1)));
}

// Chooses among the three chunks without a branch, so that where a tag
// ends costs no guess.
inline unsigned portable_bytes_before_below(const void* at, unsigned limit) {
  const unsigned char* bytes = static_cast<const unsigned char*>(at);
  unsigned long first = flags_below(bytes, limit);
  unsigned long second = flags_below(bytes + chunk_size, limit);
  unsigned long third = flags_below(bytes + 2 * chunk_size, limit);
  // All ones while no chunk so far has a flag.
  unsigned long none = 0 - static_cast<unsigned long>(first == 0);
  unsigned skip = static_cast<unsigned>(none & chunk_size);
  unsigned long flags = first | (second & none);
  none = 0 - static_cast<unsigned long>(flags == 0);
  skip += static_cast<unsigned>(none & chunk_size);
  flags |= third & none;
  return skip + bytes_before_flag(flags);
}

inline unsigned portable_copy_before_below(void* to, const void* from,
                                          unsigned limit) {
  std::memcpy(to, from, portable_scan_span);
  return portable_bytes_before_below(from, limit);
}

/// The tag copy of bcl2na's usual entries with the portable scan (see
/// tag_copy.h).
struct portable_tag_copy {
  static const unsigned read_ahead = portable_scan_span;
  static bool copy(unsigned char* to, const unsigned char* tag, unsigned length) {
    return length - 1 < portable_scan_span - 1 &&
           portable_copy_before_below(to, tag, 1) == length;
  }
};

#endif
