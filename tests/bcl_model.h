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

#endif
