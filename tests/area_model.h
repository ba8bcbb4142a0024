// The areas of an echolist as a sysop reads them, a whole list at a time:
// the model that mkbcl's reader's tests and its fuzz target compare with.
#ifndef TORVEX_TESTS_AREA_MODEL_H
#define TORVEX_TESTS_AREA_MODEL_H

#include <string>
#include <vector>

#include "area_reader.h"

/// One area: its tag and its description.
struct area_text {
  std::string tag, description;
  bool operator==(const area_text&) const = default;
};

/// The areas read, and why the reading stopped, in which line, if it did.
struct area_reading {
  std::vector<area_text> areas;
  area_error error = area_no_error;
  unsigned long line = 0;  // where the error is
};

/// True for the white space around a tag and a description.
inline bool is_area_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

/// The rules written out plainly: a whole list at a time, line by line.
inline area_reading model_areas(std::string list) {
  area_reading r;
  if (list.size() >= 2 && ((list[0] == '\xFF' && list[1] == '\xFE') ||
                           (list[0] == '\xFE' && list[1] == '\xFF'))) {
    r.error = area_utf16;
    return r;
  }
  if (list.compare(0, 3, "\xEF\xBB\xBF") == 0)
    list.erase(0, 3);
  list = list.substr(0, list.find('\x1A'));
  std::size_t at = 0;
  while (at < list.size()) {
    ++r.line;
    std::size_t lf = list.find('\n', at);
    bool has_lf = lf != std::string::npos;
    std::string line = list.substr(at, (has_lf ? lf : list.size()) - at);
    at = has_lf ? lf + 1 : list.size();
    std::size_t nul = line.find('\0');
    std::string scanned = line.substr(0, nul);
    std::size_t length = scanned.size();
    if (nul == std::string::npos && has_lf && length > 0 && scanned.back() == '\r')
      --length;
    if (length > max_line_length) {
      r.error = area_line_too_long;
      return r;
    }
    if (nul != std::string::npos) {
      r.error = area_nul_byte;
      return r;
    }
    std::size_t first = 0;
    while (first < line.size() && is_area_blank(line[first]))
      ++first;
    if (first == line.size() || line[first] == ';')
      continue;
    std::size_t tag_end = first;
    while (tag_end < line.size() && !is_area_blank(line[tag_end]))
      ++tag_end;
    if (tag_end - first > 51) {
      r.error = area_tag_too_long;
      return r;
    }
    std::size_t from = tag_end, to = line.size();
    while (from < to && is_area_blank(line[from]))
      ++from;
    while (to > from && is_area_blank(line[to - 1]))
      --to;
    r.areas.push_back({line.substr(first, tag_end - first), line.substr(from, to - from)});
  }
  r.line = 0;  // no error to place
  return r;
}

/// The entries of a BCL file of mkbcl's, as bcl_entry_bytes would lay them.
inline std::string area_entries(const std::vector<area_text>& areas) {
  std::string bytes;
  for (const area_text& a : areas) {
    std::size_t size = 13 + a.tag.size() + a.description.size();
    bytes += static_cast<char>(size & 0xFF);
    bytes += static_cast<char>(size >> 8);
    bytes += std::string("\x08\0\0\0\0\0\0\0", 8) + a.tag + '\0' + a.description +
             std::string(2, '\0');
  }
  return bytes;
}

#endif
