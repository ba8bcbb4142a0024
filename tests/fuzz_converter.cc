// libFuzzer target: arbitrary bytes through the reader and the writer, the
// way the converter drives them, checked against a plain model of the input;
// and the SSE2 scan against the portable one on the same bytes.  Reading a
// word alone is checked on the same bytes too.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bcl_writer.h"
#include "byte_scan-portable.h"
#ifdef TORVEX_SSE2_SCAN
#include "byte_scan-sse2.h"
#endif
#include "fuzz_streams.h"
#include "na_model.h"
#include "na_reader.h"
#include "rules.h"

namespace {

const std::size_t max_tag = tag_buffer_size - 1;

#ifdef TORVEX_SSE2_SCAN
// From every position of the input, for the reader's and the writer's
// limits and one the input chooses, the two scans agree as far as the
// shorter one looks, and the SSE2 loop's window has a bit for each byte
// below the limit and no other.
void compare_scans(const std::string& input) {
  std::string bytes = input + std::string(sse2_window, '\xFF');
  unsigned chosen = input.empty() ? 1 : 1 + static_cast<unsigned char>(input[0]) % 128;
  for (unsigned limit : {1u, 0x21u, chosen})
    for (std::size_t at = 0; at < input.size(); ++at) {
      unsigned sse2 = sse2_bytes_before_below(bytes.data() + at, limit);
      unsigned portable = portable_bytes_before_below(bytes.data() + at, limit);
      check(portable == (sse2 < portable_scan_span ? sse2 : portable_scan_span),
            "the SSE2 and the portable scans agree");
      unsigned char copy[sse2_scan_span];
      check(sse2_copy_before_below(copy, bytes.data() + at, limit) == sse2 &&
                std::memcmp(copy, bytes.data() + at, sizeof copy) == 0,
            "the SSE2 scan that copies finds and copies the same bytes");
      unsigned long bits = sse2_bits_below(bytes.data() + at, limit);
      for (unsigned i = 0; i < sse2_window; ++i)
        check(((bits >> i) & 1) == (static_cast<unsigned char>(bytes[at + i]) < limit),
              "the window's bits are its bytes below the limit");
    }
}
#else
void compare_scans(const std::string&) {}  // the portable scan is the only one
#endif

na_input in;
block_output out;

// The tags that read_na_tag alone reads from `input`, each checked as it
// comes; the converter takes them by its loop over the usual lines too.
std::vector<std::string> words_read_alone(const std::string& input) {
  fuzz_streams streams(input);
  na_input_start(in, streams.in);
  std::vector<std::string> tags;
  char tag[tag_buffer_size];
  unsigned length;
  while (!na_at_end(in) && (length = read_na_tag(in, tag)) != 0) {
    check(length == std::strlen(tag), "the length is the tag's");
    check(length <= max_tag, "a tag fits the buffer");
    for (std::size_t i = 0; i < length; ++i)
      check(!is_white(static_cast<unsigned char>(tag[i])),
            "a tag holds no white space or NUL");
    tags.push_back(tag);
  }
  streams.close();
  return tags;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  compare_scans(input);
  std::vector<std::string> words = model_words(input);
  std::size_t fitting = 0;
  while (fitting < words.size() && words[fitting].size() <= max_tag)
    ++fitting;
  std::vector<std::string> tags(words.begin(), words.begin() + fitting);
  check(words_read_alone(input) == tags, "read_na_tag alone reads the words, never cut");

  fuzz_streams streams(input);
  na_input_start(in, streams.in);
  block_output_start(out, streams.out);
  write_bcl_header(out, "2:5020/1", 0x0A0B0C0D);
  char tag[tag_buffer_size];
  convert_words(in, out, tag);
  check(block_output_flush(out), "the output is written");
  std::string bcl = streams.close();

  if (fitting < words.size()) {
    check(in.error == na_tag_too_long, "a word too long is reported");
    check(std::string(tag) == words[fitting].substr(0, max_tag),
          "the word too long is shown by its first 51 characters");
  } else {
    check(in.error == na_no_error, "no error without cause");
    check(na_at_end(in), "the input is read to its end");
  }

  std::size_t expected_size = 350;
  for (const std::string& t : tags)
    expected_size += t.size() + 13;
  check(bcl.size() == expected_size, "the file is 350 plus L + 13 per tag");
  std::size_t at = 350;
  for (const std::string& t : tags) {
    check(static_cast<unsigned char>(bcl[at]) == t.size() + 13 && bcl[at + 1] == 0,
          "each entry_length is its entry's size");
    check(bcl.compare(at + 10, t.size(), t) == 0, "each entry holds its tag");
    check(bcl.compare(at + 10 + t.size(), 3, std::string(3, '\0')) == 0,
          "each entry ends in three zero bytes");
    at += t.size() + 13;
  }
  return 0;
}
