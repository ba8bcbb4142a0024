// mkbcl's way: convert_areas, with its loop over the usual lines, against
// the areas of the model, at each edge where that loop hands over to
// read_area.

#include "area_reader.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "area_model.h"
#include "stream_fixture.h"
#include "usual_lines.h"

namespace {

struct converted {
  std::string entries;  // what convert_areas wrote
  unsigned long count = 0;
  area_reading reading;  // its error and line, as the model has them
};

// Marks the bytes past the writer's block, and the room kept after it.
const unsigned char past_the_room = 0xA5;

converted convert_list(const std::string& list) {
  std::FILE* file = stream_with(list);
  auto in = std::make_unique<area_input>();
  // The writer in storage of its own, whose bytes past the block's room
  // show any that an entry lays there.
  std::vector<unsigned char> storage(sizeof(block_output) + 64, past_the_room);
  block_output* out = new (storage.data()) block_output;
  const std::size_t room_end = offsetof(block_output, block) + sizeof out->block;
  std::FILE* bcl = temporary_stream();
  area_input_start(*in, file);
  block_output_start(*out, bcl);
  converted c;
  c.count = convert_areas(*in, *out);
  EXPECT_TRUE(block_output_flush(*out));
  EXPECT_EQ(std::count(storage.begin() + room_end, storage.end(), past_the_room),
            static_cast<long>(storage.size() - room_end))
      << "bytes laid past the block's room";
  c.entries = contents_of(bcl);
  c.reading.error = in->error;
  c.reading.line = in->error == area_no_error ? 0 : in->line;
  std::fclose(bcl);
  std::fclose(file);
  return c;
}

// Checks the run on `list` against the model: its areas' entries, their
// count, and where and why the reading stopped.
void expect_model(const std::string& list, const std::string& what) {
  area_reading wanted = model_areas(list);
  converted c = convert_list(list);
  EXPECT_TRUE(c.entries == area_entries(wanted.areas)) << what;
  EXPECT_EQ(c.count, wanted.areas.size()) << what;
  EXPECT_EQ(c.reading.error, wanted.error) << what;
  EXPECT_EQ(c.reading.line, wanted.line) << what;
}

// The places of a line in a list: first, after a usual line, and last.
void expect_model_placed(const std::string& line, const std::string& what) {
  expect_model(line + "NEXT\r\nLAST\r\n", what + " first");
  expect_model("FIRST\r\n" + line + "NEXT\r\nLAST\r\n", what);
  expect_model("FIRST\n" + line, what + " last");
}

TEST(UsualAreaTest, EveryTagLengthBesideEachLineEnd) {
  for (const line_end& end : line_ends)
    for (unsigned length = 1; length <= tag_buffer_size; ++length)
      expect_model_placed(word_of(length) + end.bytes,
                          std::string(end.name) + ", a tag of " + std::to_string(length));
}

// A description of `length` bytes, of word bytes and high bytes, with
// white space inside it.
std::string description_of(unsigned length) {
  std::string description;
  for (unsigned i = 0; i < length; ++i)
    description += i % 7 == 5 && i + 1 < length ? (i % 2 ? ' ' : '\t')
                   : static_cast<char>(i % 3 == 2 ? 0x80 + i % 0x80 : 0x21 + (i * 7) % 0x5E);
  return description;
}

// Descriptions of every length around the copies' and the window's sizes,
// and up to the longest line and past it, after the tags around the
// copies' sizes, each followed by each line end.
TEST(UsualAreaTest, EveryDescriptionLengthToTheLineLimitBesideEachLineEnd) {
  for (unsigned tag : {1u, 32u, 33u, 51u}) {
    std::vector<unsigned> lengths = {127, 128, 129};
    for (unsigned length = 1; length <= 66; ++length)
      lengths.push_back(length);
    unsigned longest = max_line_length - tag - 1;
    for (unsigned length = longest - 2; length <= longest + 1; ++length)
      lengths.push_back(length);
    for (unsigned length : lengths)
      for (const line_end& end : line_ends)
        expect_model_placed(word_of(tag) + " " + description_of(length) + end.bytes,
                            std::string(end.name) + ", a tag of " + std::to_string(tag) +
                                " and a description of " + std::to_string(length));
  }
}

TEST(UsualAreaTest, ABlockEndAtEveryOffsetOfALine) {
  for (bool spaced : {false, true})
    for (const line_end& line : block_lines)
      for (unsigned offset = 0; offset <= line.bytes.size(); ++offset)
        expect_model(across_block_end(line.bytes, offset, spaced),
                     std::string(line.name) + ", the block ending " + std::to_string(offset) +
                         " bytes into it" + (spaced ? " after spaces" : ""));
}

// Short lines, some described, after a described line of every length up
// to the loop's window of 64 bytes: each line end, and the next line's
// first bytes, fall at every place of the windows and across their edges.
TEST(UsualAreaTest, ShortLinesFallAtEveryPlaceOfTheWindows) {
  for (unsigned shift = 1; shift <= 64; ++shift) {
    std::string list = "F\r\nAB " + description_of(shift) + "\r\n";
    for (unsigned i = 0; list.size() < io_block_size + 200; ++i) {
      list += word_of(1 + i % 3);
      if (i % 11 == 5)
        list += " " + description_of(1 + i % 70);
      list += i % 5 < 2 ? "\n" : "\r\n";
    }
    expect_model(list, "after a described line of " + std::to_string(shift + 5) + " bytes");
  }
}

// A described line whose entry ends at the room kept past the output's
// block, or a byte past it, after entries that leave it each place of that
// room to start at.
TEST(UsualAreaTest, ADescribedEntryEndsAtTheRoomPastTheBlock) {
  for (unsigned short_by = 1; short_by <= bcl_max_entry_size; ++short_by)
    for (unsigned past : {0u, 1u}) {
      // Entries of 20 bytes, a tag of 7, and one of the rest, up to where
      // the described one starts.
      unsigned start = io_block_size - short_by;
      unsigned sevens = (start - bcl_entry_fixed_size - 1) / 20;
      std::string list;
      for (unsigned i = 0; i < sevens; ++i)
        list += "ABCDEFG\r\n";
      list += word_of(start - 20 * sevens - bcl_entry_fixed_size) + "\r\n";
      unsigned room = bcl_max_entry_size + short_by;  // from the entry's start to the room's end
      list += "T " + description_of(room + past - bcl_entry_fixed_size - 1) + "\r\nLAST\r\n";
      expect_model(list, "the described entry " + std::to_string(short_by) +
                             " bytes before the block's end, " + std::to_string(past) +
                             " past the room");
    }
}

// A described line that ends the input at each place of the second
// block's last windows, where the loop's windows run out: past it lie the
// first block's line ends, which no line may be read from.
TEST(UsualAreaTest, ADescribedLineEndsTheInputWhereTheWindowsRunOut) {
  std::string first;
  while (first.size() + 4 < io_block_size)
    first += "A\r\n";
  first += std::string(io_block_size - first.size() - 2, 'B') + "\r\n";
  for (unsigned end = io_block_size - 96; end < io_block_size; ++end)
    for (const char* line_end : {"\n", "\r\n"}) {
      std::string described = "AB";
      while (described.size() < 70)
        described += " C";
      described += line_end;
      std::string second;
      while (second.size() + described.size() < end)
        second += "D\r\n";
      second.resize(end - described.size(), 'E');
      second.replace(second.size() - 2, 2, "\r\n");
      expect_model(first + second + described,
                   "the input ending " + std::to_string(end) + " bytes into its second block");
    }
}

// The lines that the loop hands to read_area, after a run of usual lines
// and before one: the areas around them, and the number of the line that
// stops the reading.
TEST(UsualAreaTest, EachUnusualLineAmongUsualOnes) {
  const line_end unusual[] = {
      {"Comment", "; c\r\n"},
      {"Blank", "\r\n"},
      {"Spaces", "  \t\r\n"},
      {"Indented", " AB cd\r\n"},
      {"TagTooLong", word_of(52) + " d\r\n"},
      {"LineTooLong", "AB " + description_of(max_line_length - 2) + "\n"},
      {"LongestLine", "AB " + description_of(max_line_length - 3) + "\n"},
      {"LongestLineAndItsCr", "AB " + description_of(max_line_length - 3) + "\r\n"},
      {"Nul", std::string("AB c\0d\r\n", 8)},
      {"CtrlZ", "AB c\x1A"},
      {"ControlByteFirst", "\x01" "AB\r\n"},
  };
  for (const line_end& line : unusual)
    for (unsigned before : {0u, 1u, 7u})
      for (bool described : {false, true}) {
        std::string list;
        for (unsigned i = 0; i < before; ++i)
          list += word_of(1 + i) + (described ? " Area " + std::to_string(i) : "") + "\r\n";
        expect_model(list + line.bytes + "NEXT One\r\nLAST\n",
                     std::string(line.name) + " after " + std::to_string(before) +
                         (described ? " described" : "") + " lines");
      }
}

// Usual lines of every length fill many output blocks, entries crossing
// each block's end, and some of them too large to be laid in the room kept
// past the block.
TEST(UsualAreaTest, ManyUsualLinesFillManyBlocksInOrder) {
  std::string list;
  for (unsigned i = 0; list.size() < 5 * io_block_size; ++i) {
    list += word_of(1 + i % 51);
    if (i % 3 != 0)
      list += " " + description_of(i % 5 == 0 ? 100 + i % 900 : i % 60);
    list += i % 7 == 0 ? "\n" : "\r\n";
  }
  expect_model(list, "many lines");
}

}  // namespace
