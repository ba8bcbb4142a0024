/*
 * Checks the exact bytes of a BCL header and its entries by writing through a block_output to a
 * temporary file and comparing what arrives there with literal strings. Tables of cases drive the
 * layout tests, and separate tests cover long output, runs of zeros and a stream that refuses
 * writes. An output has to be started on its file before the first write and flushed before the
 * bytes are read back.
 */
#include "bcl_writer.h"

#include "tag_buffer.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bcl_model.h"
#include "stream_fixture.h"

namespace {

using namespace std::string_literals;

// Runs `write` against a fresh output on a temporary file; returns the bytes.
template <typename Write>
std::string written_by(Write write) {
  std::FILE* file = temporary_stream();
  auto out = std::make_unique<block_output>();
  block_output_start(*out, file);
  write(*out);
  EXPECT_TRUE(block_output_flush(*out));
  std::string bytes = contents_of(file);
  std::fclose(file);
  return bytes;
}

// The writer reads the whole tag buffer, as the converter hands it over,
// and what follows the terminating zero is left from earlier tags.
struct tag_buffer {
  explicit tag_buffer(const std::string& tag) {
    // The fill comes first, so what follows the terminator stays non-zero: for "ECHO", copy
    // returns 4, bytes[4] becomes zero and bytes[5] onward keep 'Q'.
    std::memset(bytes, 'Q', sizeof bytes);
    bytes[tag.copy(bytes, sizeof bytes - 1)] = '\0';
  }
  char bytes[tag_buffer_size];
};

// Writes the entry for `tag` as the converter does, with its length.
void write_entry(block_output& out, const std::string& tag) {
  // The tag must fit in tag_buffer_size - 1 characters, because the buffer holds no more while the
  // length passed is the full one.
  write_bcl_entry(out, tag_buffer(tag).bytes, static_cast<unsigned>(tag.size()));
}

struct header_case {
  std::string address;
  unsigned long created;
};

void PrintTo(const header_case& c, std::ostream* os) { *os << c.address; }

class HeaderTest : public testing::TestWithParam<header_case> {};

TEST_P(HeaderTest, LaysOutEveryField) {
  const header_case& c = GetParam();
  std::string bytes = written_by([&](block_output& out) {
    write_bcl_header(out, c.address.c_str(), c.created);
  });
  // The fields take 4 + 31 + 51 + 4 + 4 + 256 = 350 bytes. A wrong size ends the test here, since
  // substr throws when its start lies past the end.
  ASSERT_EQ(bytes.size(), 350u);
  EXPECT_EQ(bytes.substr(0, 4), "BCL\0"s);
  EXPECT_EQ(bytes.substr(4, 31), "TORVEX" + std::string(25, '\0'));
  EXPECT_EQ(bytes.substr(35, 51),
            c.address + std::string(51 - c.address.size(), '\0'));
  EXPECT_EQ(bytes.substr(86, 4), le32(c.created));
  EXPECT_EQ(bytes.substr(90, 4), "\x01\0\0\0"s);
  EXPECT_EQ(bytes.substr(94), std::string(256, '\0'));
}

// The 51-character address fills its field and leaves no zero after it. Percent signs must come
// through as plain text, and 0x0A bytes must not gain a carriage return.
INSTANTIATE_TEST_SUITE_P(
    Addresses, HeaderTest,
    testing::Values(header_case{"2:5020/1", 1766412000UL},
                    header_case{"1:2/3", 0x7FFFFFFFUL},
                    header_case{std::string(51, '9'), 0x80000001UL},
                    header_case{"2:50%s/%d%n", 0x0A0A0A0AUL},
                    header_case{"2:5020/1.10", 0x1234560AUL}));

struct entry_case {
  std::string tag;
  std::string bytes;
};

void PrintTo(const entry_case& c, std::ostream* os) { *os << c.tag.size() << " characters"; }

class EntryTest : public testing::TestWithParam<entry_case> {};

TEST_P(EntryTest, WritesLengthFlagsTagAndEnd) {
  const entry_case& c = GetParam();
  EXPECT_EQ(written_by([&](block_output& out) {
              write_entry(out, c.tag);
            }),
            c.bytes);
}

// The first two bytes hold the length of the whole entry, low byte first. It is 13 more than the
// tag's, so "ECHO" gives 17 (0x11) and an empty tag 13 (0x0D).
INSTANTIATE_TEST_SUITE_P(
    Tags, EntryTest,
    testing::Values(
        entry_case{"ECHO", "\x11\0\x08\0\0\0\0\0\0\0ECHO\0\0\0"s},
        entry_case{std::string(51, 'Z'),
                   "\x40\0\x08\0\0\0\0\0\0\0"s + std::string(51, 'Z') +
                       "\0\0\0"s},
        entry_case{"\x80\xC4\xFF", "\x10\0\x08\0\0\0\0\0\0\0\x80\xC4\xFF\0\0\0"s},
        entry_case{"", "\x0D\0\x08\0\0\0\0\0\0\0\0\0\0"s}));

TEST(WriterTest, EntriesAcrossManyBlocksArriveInOrder) {
  std::vector<std::string> tags;
  // Tags run from 5 to 48 characters, so entries vary from 18 to 61 bytes and together exceed
  // 360,000.
  for (int i = 0; i < 20000; ++i)
    tags.push_back("AREA" + std::to_string(i) + std::string(i % 40, 'X'));
  std::string bytes = written_by([&](block_output& out) {
    for (const std::string& tag : tags)
      write_entry(out, tag);
  });
  std::string expected = entries(tags);
  EXPECT_EQ(bytes.size(), expected.size());
  EXPECT_TRUE(bytes == expected);
}

TEST(WriterTest, WriteZerosWritesExactlyTheCount) {
  // A negative count must write nothing, just as zero does.
  for (int count : {-5, 0, 1, 7, 256, 200000}) {
    std::string bytes = written_by([&](block_output& out) {
      write_entry(out, "A");
      write_zeros(out, count);
      write_entry(out, "B");
    });
    std::string zeros(count > 0 ? count : 0, '\0');
    EXPECT_EQ(bytes, "\x0E\0\x08\0\0\0\0\0\0\0A\0\0\0"s + zeros +
                         "\x0E\0\x08\0\0\0\0\0\0\0B\0\0\0"s)
        << "count " << count;
  }
}

TEST(WriterTest, AFailedWriteIsReported) {
  std::string path = testing::TempDir() + "torvex_read_only_stream";
  std::FILE* created = std::fopen(path.c_str(), "wb");
  ASSERT_NE(created, nullptr);
  std::fclose(created);
  std::FILE* file = std::fopen(path.c_str(), "rb");  // refuses every write
  ASSERT_NE(file, nullptr);
  auto out = std::make_unique<block_output>();
  block_output_start(*out, file);
  write_bcl_header(*out, "2:5020/1", 0);
  // The refused write has to show by the flush at the latest, and the flag must stay set after it.
  EXPECT_FALSE(block_output_flush(*out));
  EXPECT_TRUE(out->failed);
  std::fclose(file);
  std::remove(path.c_str());
}

}  // namespace
