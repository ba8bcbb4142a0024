// libFuzzer target: arbitrary bytes through mkbcl's reader and writer, area
// by area and the way mkbcl drives them (its loop over the usual lines
// among them), checked against a plain model of its reading rules
// (area_model.h); then both round trips: bcl2na's reader and writer give the list
// back in canonical form, byte for byte, and mkbcl's reader takes that
// echolist back to the same tags and descriptions, in the same order.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "area_model.h"
#include "area_reader.h"
#include "bcl_reader.h"
#include "bcl_writer.h"
#include "block_output.h"
#include "echolist_writer.h"
#include "fuzz_streams.h"
#include "rules.h"

namespace {

// Static, as in mkbcl: the blocks are large.
area_input in;
block_output out;
bcl_input bcl_in;

// The reader's run on `list`, area by area: what it gives, and the BCL
// file written.
area_reading convert(const std::string& list, std::string& bcl) {
  fuzz_streams files(list);
  area_input_start(in, files.in);
  block_output_start(out, files.out);
  write_bcl_header(out, "2:5020/1", 0);
  area_reading r;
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

// mkbcl's run on `list`, by convert_areas: the BCL file written, and how
// many areas it counts in `r.areas`' place.
std::string convert_as_mkbcl(const std::string& list, area_reading& r, unsigned long& count) {
  fuzz_streams files(list);
  area_input_start(in, files.in);
  block_output_start(out, files.out);
  write_bcl_header(out, "2:5020/1", 0);
  count = convert_areas(in, out);
  r.error = in.error;
  r.line = in.error == area_no_error ? 0 : in.line;
  check(block_output_flush(out), "mkbcl's BCL file written");
  return files.close();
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
  area_reading expected = model_areas(list);
  std::string bcl;
  area_reading got = convert(list, bcl);
  check(got.areas == expected.areas, "the areas read are the model's");
  check(got.error == expected.error && got.line == expected.line,
        "the reading stops where the model's does");
  check(bcl.size() >= 350 && bcl.compare(350, std::string::npos, area_entries(got.areas)) == 0,
        "the entries are the areas'");
  area_reading made;
  unsigned long count;
  check(convert_as_mkbcl(list, made, count) == bcl && count == got.areas.size(),
        "mkbcl writes the areas that the reader reads");
  check(made.error == got.error && made.line == got.line, "mkbcl stops where the reader does");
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
  area_reading back = convert(echolist, again);
  check(back.error == area_no_error && back.areas == got.areas,
        "mkbcl reads bcl2na's echolist back to the same areas");
  return 0;
}
