// TORVEX's BCL writer, then bcl2na's reader and echolist writer, then
// TORVEX's NA reader and writer again, on seeded random lists.

#include <memory>
#include <random>
#include <string>

#include "bcl_writer.h"
#include "echolist_conversion.h"
#include "na_reader.h"

namespace {

// TORVEX's own files: random lists of tags through the real writer, then
// the reader, give the tags in order, one a line; converting those lines
// again gives the same file.
std::string torvex_file(const lines& tags) {
  std::FILE* file = temporary_stream();
  auto out = std::make_unique<block_output>();
  block_output_start(*out, file);
  write_bcl_header(*out, "2:5020/1", 1766412000UL);
  char tag[tag_buffer_size];
  for (const std::string& t : tags) {
    unsigned length = static_cast<unsigned>(t.copy(tag, sizeof tag - 1));
    tag[length] = '\0';
    write_bcl_entry(*out, tag, length);
  }
  EXPECT_TRUE(block_output_flush(*out));
  std::string bytes = contents_of(file);
  std::fclose(file);
  return bytes;
}

lines na_tags(const std::string& text) {
  std::FILE* file = stream_with(text);
  auto in = std::make_unique<na_input>();
  na_input_start(*in, file);
  lines tags;
  char tag[tag_buffer_size];
  while (!na_at_end(*in) && read_na_tag(*in, tag))
    tags.push_back(tag);
  EXPECT_EQ(in->error, na_no_error);
  std::fclose(file);
  return tags;
}

TEST(RoundTripTest, TorvexThenTheReaderGivesTheTagsInOrderAndBack) {
  std::mt19937 random(22);
  for (int list = 0; list < 40; ++list) {
    lines tags(random() % (list < 20 ? 50 : 6000));
    for (std::string& tag : tags) {
      tag.resize(1 + random() % 51);
      for (char& byte : tag)
        byte = static_cast<char>(0x21 + random() % (0x100 - 0x21));
    }
    std::string bcl = torvex_file(tags);
    conversion r = convert(bcl);
    ASSERT_EQ(r.result, bcl_end) << "list " << list;
    EXPECT_TRUE(r.output == echolist(tags)) << "list " << list;
    EXPECT_EQ(r.counts.written, tags.size());
    EXPECT_EQ(std::string(r.header.origin), "2:5020/1");
    EXPECT_EQ(std::string(r.header.generator), "TORVEX");
    lines again = na_tags(r.output);
    EXPECT_TRUE(again == tags) << "list " << list;
    EXPECT_TRUE(torvex_file(again) == bcl) << "list " << list;
  }
}

}  // namespace
