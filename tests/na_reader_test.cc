#include "na_reader.h"

#include <memory>
#include <string>
#include <vector>

#include "rules.h"
#include "stream_fixture.h"

namespace {

using namespace std::string_literals;
using tags = std::vector<std::string>;

struct reading {
  tags words;
  int calls = 0;
  bool indicator_clear_at_start = false;
  bool indicator_set_by_last_call = false;
  na_error error = na_no_error;
  std::string last_buffer;
};

// Drives the reader the way the converter does: the indicator is tested
// before every call, and a call that reads no word ends the loop.
reading read_all(const std::string& bytes) {
  std::FILE* file = stream_with(bytes);
  auto in = std::make_unique<na_input>();
  na_input_start(*in, file);
  reading r;
  r.indicator_clear_at_start = !na_at_end(*in);
  char tag[tag_buffer_size];
  while (!na_at_end(*in)) {
    ++r.calls;
    unsigned length = read_na_tag(*in, tag);
    bool got = length != 0;
    if (got) {
      r.words.push_back(tag);
      EXPECT_EQ(length, r.words.back().size()) << "the length of " << tag;
    }
    if (!got || na_at_end(*in)) {
      r.indicator_set_by_last_call = na_at_end(*in);
      if (!got && in->error == na_tag_too_long)
        r.last_buffer = tag;
      break;
    }
  }
  r.error = in->error;
  std::fclose(file);
  return r;
}

struct word_case {
  const char* name;
  std::string input;
  tags words;      // under the Windows and host rules
  tags dos_words;  // under the DOS rules, where they differ
};

void PrintTo(const word_case& c, std::ostream* os) { *os << c.name; }

class WordsTest : public testing::TestWithParam<word_case> {};

TEST_P(WordsTest, SplitsWordsAndSetsTheIndicatorOnTheLastCall) {
  const word_case& c = GetParam();
  const tags& expected =
      dos_rules && !c.dos_words.empty() ? c.dos_words : c.words;
  reading r = read_all(c.input);
  EXPECT_EQ(r.words, expected);
  EXPECT_EQ(r.error, na_no_error);
  EXPECT_TRUE(r.indicator_clear_at_start);
  EXPECT_TRUE(r.indicator_set_by_last_call);
  // One call per word; an input without words takes the one call that finds none.
  EXPECT_EQ(r.calls, expected.empty() ? 1 : static_cast<int>(expected.size()));
}

const std::string w51(51, 'W');

INSTANTIATE_TEST_SUITE_P(
    Inputs, WordsTest,
    testing::Values(
        word_case{"CrLfLines", "ECHO1\r\nECHO2\r\n", {"ECHO1", "ECHO2"}, {}},
        word_case{"LfLines", "ECHO1\nECHO2\n", {"ECHO1", "ECHO2"}, {}},
        word_case{"OneLineNoLineEnd", "ECHO1 ECHO2", {"ECHO1", "ECHO2"}, {}},
        word_case{"LeadingBlankLines", "\r\n\n  \t\r\nECHO1\r\n", {"ECHO1"}, {}},
        word_case{"BareCr", "AB\rCD\r", {"AB", "CD"}, {"ABCD"}},
        word_case{"CrBeforeCrLf", "AB\r\r\nCD", {"AB", "CD"}, {}},
        word_case{"OtherWhiteSpace", "A\vB\fC\tD E", {"A", "B", "C", "D", "E"}, {}},
        word_case{"NulSeparates", "A\0B\0"s, {"A", "B"}, {}},
        word_case{"CtrlZEndsInput", "ECHO1\r\n\x1A" "ECHO2\r\n", {"ECHO1"}, {}},
        word_case{"CtrlZEndsWord", "ECHO1\x1A" "ECHO2", {"ECHO1"}, {}},
        word_case{"HighBytes", "\x80\xA0\xFF\xC4 \xE9", {"\x80\xA0\xFF\xC4", "\xE9"}, {}},
        word_case{"DescriptionWords", "MUFFIN Muffin's cafe\r\n",
                  {"MUFFIN", "Muffin's", "cafe"}, {}},
        word_case{"Word51AtEnd", w51, {w51}, {}},
        word_case{"Word51WithLineEnd", w51 + "\r\nNEXT\r\n", {w51, "NEXT"}, {}},
        word_case{"CrsDroppedBeforeCounting", std::string(50, 'W') + "\rW",
                  {std::string(50, 'W'), "W"}, {w51}},
        word_case{"Empty", "", {}, {}},
        word_case{"OnlyWhiteSpace", " \r\n\t\r\n\0 "s, {}, {}},
        word_case{"OnlyCr", "\r", {}, {}},
        word_case{"CtrlZFirst", "\x1A" "ECHO", {}, {}}),
    [](const testing::TestParamInfo<word_case>& info) {
      return std::string(info.param.name);
    });

TEST(ReaderTest, WordsAcrossBlockBoundariesAreWhole) {
  std::string input;
  tags expected;
  const char* separators[] = {" ", "\r\n", "\n", "\t \t", "\r\n\r\n"};
  for (int i = 0; input.size() < 3 * io_block_size + 100; ++i) {
    std::string word = "T" + std::to_string(i) + std::string(i % 45, 'x');
    expected.push_back(word);
    input += word + separators[i % 5];
  }
  reading r = read_all(input);
  EXPECT_EQ(r.words, expected);
  EXPECT_EQ(r.error, na_no_error);
}

TEST(ReaderTest, AWordOfFiftyTwoIsRefusedNotCut) {
  reading r = read_all("FIRST\r\n" + std::string(52, 'L') + "\r\nLAST\r\n");
  EXPECT_EQ(r.words, tags{"FIRST"});
  EXPECT_EQ(r.error, na_tag_too_long);
  EXPECT_EQ(r.last_buffer, std::string(51, 'L'));
}

TEST(ReaderTest, AReadErrorIsNotTheEnd) {
  std::FILE* file = stream_with("ECHO1\r\nECHO2\r\n");
  ASSERT_TRUE(close_descriptor_under(file));
  auto in = std::make_unique<na_input>();
  na_input_start(*in, file);
  char tag[tag_buffer_size];
  EXPECT_EQ(read_na_tag(*in, tag), 0u);
  EXPECT_EQ(in->error, na_read_failed);
  EXPECT_TRUE(na_at_end(*in));
  std::fclose(file);
}

// A word that runs on past the first block, whose next read fails, is no
// tag: the read may have cut it short.  The words before it were read.
TEST(ReaderTest, AWordThatAReadErrorCutsIsNoTag) {
  std::string input = "FIRST\r\n";
  input.resize(io_block_size - 3, ' ');
  input += "CUTWORD\r\nLAST\r\n";
  std::FILE* file = stream_with(input);
  std::setvbuf(file, nullptr, _IONBF, 0);
  auto in = std::make_unique<na_input>();
  na_input_start(*in, file);
  char tag[tag_buffer_size];
  ASSERT_EQ(read_na_tag(*in, tag), 5u);
  EXPECT_EQ(std::string(tag), "FIRST");
  ASSERT_TRUE(close_descriptor_under(file));
  EXPECT_EQ(read_na_tag(*in, tag), 0u);
  EXPECT_EQ(in->error, na_read_failed);
  EXPECT_TRUE(na_at_end(*in));
  std::fclose(file);
}

}  // namespace
