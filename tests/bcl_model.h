// The BCL layout written out plainly, for the tests to compare against.
#ifndef TORVEX_TESTS_BCL_MODEL_H
#define TORVEX_TESTS_BCL_MODEL_H

#include <string>
#include <vector>

/// Returns `value` as four bytes, least significant first.
inline std::string le32(unsigned long value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i)
    bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

/// Returns the entries for `tags`, back to back.
inline std::string entries(const std::vector<std::string>& tags) {
  std::string bytes;
  for (const std::string& tag : tags) {
    bytes += static_cast<char>(tag.size() + 13);
    bytes += std::string(1, '\0') + '\x08' + std::string(7, '\0');
    bytes += tag + std::string(3, '\0');
  }
  return bytes;
}

/// Returns `bytes` cut or zero-padded to `size` bytes.
inline std::string field(const std::string& bytes, std::size_t size) {
  std::string padded = bytes.substr(0, size);
  padded.resize(size, '\0');
  return padded;
}

/// A header as any writer may make it.
struct bcl_header_fields {
  std::string generator = "TORVEX";
  std::string origin = "2:5020/1";
  unsigned long created = 1766412000UL;
  unsigned long flags = 1;
  std::string reserved;  // zero-padded to 256 bytes
};

/// Returns the 350 bytes of the header `h`.
inline std::string bcl_header_bytes(const bcl_header_fields& h) {
  return std::string("BCL\0", 4) + field(h.generator, 31) + field(h.origin, 51) +
         le32(h.created) + le32(h.flags) + field(h.reserved, 256);
}

/// Returns the 351 bytes of the longer header, as SpaceToss writes it: the
/// fields of `h` to its list flags, the address the list is for, and 206
/// reserved bytes.
inline std::string bcl_long_header_bytes(const bcl_header_fields& h,
                                         const std::string& destination) {
  return bcl_header_bytes(h).substr(0, 94) + field(destination, 51) + field(h.reserved, 206);
}

/// An entry as any writer may make it.
struct bcl_entry_fields {
  std::string tag;
  std::string description;
  std::string administrator;
  unsigned long flags1 = 8;
  unsigned long flags2 = 0;
  std::string later;  // bytes after the third string
  bool third_string = true;  // false: the entry ends with the description
};

/// Returns the entry of the three strings that FMail writes.
inline bcl_entry_fields area(const std::string& tag, const std::string& description = "",
                             const std::string& administrator = "", unsigned long flags1 = 8) {
  bcl_entry_fields e;
  e.tag = tag;
  e.description = description;
  e.administrator = administrator;
  e.flags1 = flags1;
  return e;
}

/// Returns the entry of two strings, the tag and the description, that
/// SpaceToss writes.
inline bcl_entry_fields two_strings(const std::string& tag, const std::string& description = "",
                                    unsigned long flags1 = 8) {
  bcl_entry_fields e = area(tag, description, "", flags1);
  e.third_string = false;
  return e;
}

/// Returns the bytes of the entry `e`, its size field counting them all.
inline std::string bcl_entry_bytes(const bcl_entry_fields& e) {
  std::string rest = le32(e.flags1) + le32(e.flags2) + e.tag + '\0' + e.description + '\0' +
                     (e.third_string ? e.administrator + '\0' + e.later : "");
  std::size_t size = rest.size() + 2;
  return std::string(1, static_cast<char>(size & 0xFF)) +
         static_cast<char>((size >> 8) & 0xFF) + rest;
}

/// Returns sound entries of `bytes` bytes in all (20 or more): AREA0,
/// AREA1, ..., of about 100 bytes each, their descriptions padding them, so
/// that the next entry starts at a place chosen to the byte.
inline std::vector<bcl_entry_fields> entries_of_size(unsigned long bytes) {
  std::vector<bcl_entry_fields> made;
  for (unsigned long i = 0; bytes > 0; ++i) {
    unsigned long size = bytes >= 200 ? 100 : bytes;
    bcl_entry_fields e;
    e.tag = "AREA" + std::to_string(i);
    e.description.assign(size - 13 - e.tag.size(), 'd');
    made.push_back(e);
    bytes -= size;
  }
  return made;
}

#endif
