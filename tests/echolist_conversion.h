// bcl2na's steps as the unit tests drive them: a BCL file made of entries,
// its header read and its areas written as an echolist, and what came of it.
#ifndef TORVEX_TESTS_ECHOLIST_CONVERSION_H
#define TORVEX_TESTS_ECHOLIST_CONVERSION_H

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bcl_model.h"
#include "bcl_reader.h"
#include "echolist_writer.h"
#include "lazy_case.h"
#include "rules.h"
#include "stream_fixture.h"

using lines = std::vector<std::string>;

#ifdef _WIN32
const bool crlf = true;
#else
const bool crlf = dos_rules;
#endif
const std::string line_end = crlf ? "\r\n" : "\n";

inline std::string echolist(const lines& areas) {
  std::string text;
  for (const std::string& area : areas)
    text += area + line_end;
  return text;
}

inline std::string offset_text(const bcl_offset& at) {
  char text[bcl_offset_text_size];
  format_bcl_offset(at, text);
  return text;
}

struct conversion {
  bcl_result header_result = bcl_read;
  bcl_header header{};
  bcl_result result = bcl_read;  // write_echolist's
  echolist_counts counts{};
  std::string offset;  // of the damaged entry
  bool output_failed = false;
  std::string output;
};

// Drives the reader and the writer as bcl2na does, from `file` to
// `out_file`; `after_header` runs once the header is read.
inline conversion convert_file(std::FILE* file, std::FILE* out_file,
                               const std::function<void()>& after_header = [] {}) {
  auto in = std::make_unique<bcl_input>();
  auto out = std::make_unique<block_output>();
  bcl_input_start(*in, file);
  block_output_start(*out, out_file);
  conversion c;
  c.header_result = read_bcl_header(*in, c.header);
  if (c.header_result == bcl_read) {
    after_header();
    bcl_entry entry;
    c.result = write_echolist(*in, *out, entry, c.counts);
    if (c.result == bcl_damaged)
      c.offset = offset_text(entry.offset);
  }
  c.output_failed = out->failed;
  if (block_output_flush(*out))
    c.output = contents_of(out_file);
  else
    c.output_failed = true;
  return c;
}

inline conversion convert(const std::string& bytes) {
  std::FILE* out_file = temporary_stream();
  std::FILE* file = stream_with(bytes);
  conversion c = convert_file(file, out_file);
  EXPECT_FALSE(c.output_failed);
  std::fclose(file);
  std::fclose(out_file);
  return c;
}

// With a `destination`, the file has SpaceToss's 351-byte header.
inline std::string bcl_file(const std::vector<bcl_entry_fields>& entries,
                            const bcl_header_fields& header = {}, const std::string& destination = "") {
  std::string bytes = destination.empty() ? bcl_header_bytes(header)
                                          : bcl_long_header_bytes(header, destination);
  for (const bcl_entry_fields& e : entries)
    bytes += bcl_entry_bytes(e);
  return bytes;
}

// A header as HPT writes it, with the list flags `flags`.
inline bcl_header_fields header_with(unsigned long flags, std::string reserved = "") {
  bcl_header_fields h;
  h.generator = "HPT";
  h.origin = "2:5020/2";
  h.flags = flags;
  h.reserved = reserved;
  return h;
}

// Areas enough to fill blocks of every platform, with descriptions of every
// length to 49.
inline std::vector<bcl_entry_fields> areas_over_blocks() {
  std::vector<bcl_entry_fields> entries;
  for (int i = 0; i < 5000; ++i)
    entries.push_back(area("AREA" + std::to_string(i), std::string(i % 50, 'd')));
  return entries;
}

struct foreign_case {
  const char* name;
  bcl_header_fields header;
  std::vector<bcl_entry_fields> entries;
  lines areas;
  unsigned long left_out;
  std::string destination;  // SpaceToss's header's
};

// Files as other writers lay them out, and the areas kept of them in order
// (the test is in bcl_reader_test.cc, its cases there and in
// echolist_writer_test.cc).
class ForeignFileTest : public testing::TestWithParam<lazy_case<foreign_case>> {};

#endif
