// libFuzzer target: arbitrary bytes through mkbcl's reader and writer, the
// way mkbcl drives them, checked against a plain model of its reading
// rules; then both round trips: bcl2na's reader and writer give the list
// back in canonical form, byte for byte, and mkbcl's reader takes that
// echolist back to the same tags and descriptions, in the same order.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "area_reader.h"
#include "bcl_reader.h"
#include "bcl_writer.h"
#include "block_output.h"
#include "echolist_writer.h"
#include "fuzz_streams.h"
#include "rules.h"

namespace {

struct area_text {
  std::string tag, description;
  bool operator==(const area_text&) const = default;
};

struct reading {
  std::vector<area_text> areas;
  area_error error = area_no_error;
  unsigned long line = 0;  // where the error is
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// The rules written out plainly: a whole list at a time, line by line.
reading model(std::string list) {
  reading r;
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
    while (first < line.size() && is_blank(line[first]))
      ++first;
    if (first == line.size() || line[first] == ';')
      continue;
    std::size_t tag_end = first;
    while (tag_end < line.size() && !is_blank(line[tag_end]))
      ++tag_end;
    if (tag_end - first > 51) {
      r.error = area_tag_too_long;
      return r;
    }
    std::size_t from = tag_end, to = line.size();
    while (from < to && is_blank(line[from]))
      ++from;
    while (to > from && is_blank(line[to - 1]))
      --to;
    r.areas.push_back({line.substr(first, tag_end - first), line.substr(from, to - from)});
  }
  r.line = 0;  // no error to place
  return r;
}

// Static, as in mkbcl: the blocks are large.
area_input in;
block_output out;
bcl_input bcl_in;

// mkbcl's run on `list`: what its reader gives, and the BCL file written.
reading convert(const std::string& list, std::string& bcl) {
  fuzz_streams files(list);
  area_input_start(in, files.in);
  block_output_start(out, files.out);
  write_bcl_header(out, "2:5020/1", 0);
  reading r;
  area got;
  while (read_area(in, got)) {
    write_bcl_area(out, got.tag, got.tag_length, got.description, got.description_length);
    r.areas.push_back({std::string(reinterpret_cast<const char*>(got.tag), got.tag_length),
                       std::string(reinterpret_cast<const char*>(got.description),
                                   got.description_length)});
  }
  r.error = in.error;
  r.line = in.error == area_no_error ? 0 : in.line;
  check(block_output_flush(out), "the BCL file written");
  bcl = files.close();
  return r;
}

// The entries of a BCL file of mkbcl's, as bcl_entry_bytes would lay them.
std::string entries_of(const std::vector<area_text>& areas) {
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

// bcl2na's run on `bcl`: the echolist written.
std::string echolist_of(const std::string& bcl) {
  fuzz_streams files(bcl);
  bcl_input_start(bcl_in, files.in);
  block_output_start(out, files.out);
  bcl_header header;
  bcl_entry entry;
  echolist_counts counts;
  check(read_bcl_header(bcl_in, header) == bcl_read, "mkbcl's header read");
  check(write_echolist(bcl_in, out, entry, counts) == bcl_end, "mkbcl's entries read");
  check(block_output_flush(out), "the echolist written");
  return files.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string list(reinterpret_cast<const char*>(data), size);
  reading expected = model(list);
  std::string bcl;
  reading got = convert(list, bcl);
  check(got.areas == expected.areas, "the areas read are the model's");
  check(got.error == expected.error && got.line == expected.line,
        "the reading stops where the model's does");
  check(bcl.size() >= 350 && bcl.compare(350, std::string::npos, entries_of(got.areas)) == 0,
        "the entries are the areas'");
  if (got.error != area_no_error || got.areas.empty())
    return 0;
  std::string canonical;
  const std::string line_end = dos_rules ? "\r\n" : "\n";
  for (const area_text& a : got.areas)
    canonical += a.tag + (a.description.empty() ? "" : " " + a.description) + line_end;
  std::string echolist = echolist_of(bcl);
  check(echolist == canonical, "bcl2na gives the canonical list back");
  // A first tag that starts with the bytes of a byte-order mark is read
  // as one: the one list that does not come back.
  for (const char* mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
    if (echolist.compare(0, std::strlen(mark), mark) == 0)
      return 0;
  std::string again;
  reading back = convert(echolist, again);
  check(back.error == area_no_error && back.areas == got.areas,
        "mkbcl reads bcl2na's echolist back to the same areas");
  return 0;
}
