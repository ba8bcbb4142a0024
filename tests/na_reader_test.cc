#include "na_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bcl_model.h"
#include "na_model.h"
#include "rules.h"
#include "stream_fixture.h"
#include "usual_lines.h"

namespace {

using namespace std::string_literals;
using tags = std::vector<std::string>;

struct reading {
  tags words;
  int calls = 0;
  bool indicator_clear_at_start = false;
  // Stays false when the loop stops on a call that read no word and left the indicator clear.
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
      // Copies up to the first NUL, so the length check below also catches a terminator that is
      // missing or misplaced.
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

// The call that returns the last word must also find that only white space follows:
// "ECHO1\r\nECHO2\r\n" takes two calls, not a third that comes back empty.
TEST_P(WordsTest, SplitsWordsAndSetsTheIndicatorOnTheLastCall) {
  const word_case& c = GetParam();
  // An empty dos_words means that both rules give the same words, so a case cannot say that only
  // the DOS rules find none.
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

// "\x1A" stands apart from "ECHO" because E and C are hex digits and would join the escape. The s
// suffix keeps the bytes after a NUL. In CrsDroppedBeforeCounting the DOS rules drop the CR, and
// 50 + 1 bytes just fit the limit of 51.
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
  // The number makes each word unique, so a lost, doubled or split one shows. With T and at most
  // 44 x's, a word keeps within 51 bytes while i has up to six digits.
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
  // The refused word's first 51 bytes are still left in the buffer, terminated.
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
  // The indicator is set after a failure too, so a caller must look at error to tell it from the
  // end.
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

// The converter's way: convert_words, with its loop over the usual lines,
// against the words of the model, at each edge where that loop hands over
// to the reading of any word.

namespace {

struct converted {
  std::string entries;  // what convert_words wrote
  na_error error = na_no_error;
  bool at_end = false;
  std::string tag;  // the tag buffer after the run
};

converted convert_stream(std::FILE* file) {
  auto in = std::make_unique<na_input>();
  auto out = std::make_unique<block_output>();
  std::FILE* bcl = temporary_stream();
  na_input_start(*in, file);
  block_output_start(*out, bcl);
  char tag[tag_buffer_size] = "";
  convert_words(*in, *out, tag);
  EXPECT_TRUE(block_output_flush(*out));
  converted c;
  c.entries = contents_of(bcl);
  c.error = in->error;
  c.at_end = na_at_end(*in);
  c.tag = tag;
  std::fclose(bcl);
  return c;
}

converted convert_all(const std::string& bytes) {
  std::FILE* file = stream_with(bytes);
  converted c = convert_stream(file);
  std::fclose(file);
  return c;
}

// Checks the run on `input` against the model: the words up to the first
// one too long, which is then the error, shown by its first 51 bytes.
void expect_model(const std::string& input, const std::string& what) {
  tags words = model_words(input);
  std::size_t fitting = 0;
  while (fitting < words.size() && words[fitting].size() < tag_buffer_size)
    ++fitting;
  converted c = convert_all(input);
  EXPECT_TRUE(c.entries == entries(tags(words.begin(), words.begin() + fitting))) << what;
  if (fitting < words.size()) {
    EXPECT_EQ(c.error, na_tag_too_long) << what;
    EXPECT_EQ(c.tag, words[fitting].substr(0, tag_buffer_size - 1)) << what;
  } else {
    EXPECT_EQ(c.error, na_no_error) << what;
    EXPECT_TRUE(c.at_end) << what;
  }
}

// Usual lines of `size` bytes in all, 0 or 2 and more.
std::string usual_lines_of(unsigned size) {
  std::string lines;
  while (size > 32) {
    lines += word_of(18) + "\r\n";
    size -= 20;
  }
  if (size == 2)
    return lines + "F\n";
  return size == 0 ? lines : lines + word_of(size - 2) + "\r\n";
}

// `line` at every offset of the first three windows of the SSE2 loop's 32
// or 64 bytes, which start where the loop starts: at the word after one
// that the loop left (a word with a control byte, here), which usual lines
// then move `line` from.
std::string at_every_window_offset(const std::string& line) {
  std::string input = "FIRST\r\n";
  for (unsigned shift = 0; shift < 3 * 64; shift += shift == 0 ? 2 : 1)
    input += "LEFT\x01\r\n" + usual_lines_of(shift) + line;
  return input + "LEFT\x01\r\nNEXT\r\nLAST\r\n";
}

TEST(UsualLineTest, EveryTagLengthBesideEachLineEnd) {
  for (const line_end& end : line_ends)
    for (unsigned length = 1; length <= tag_buffer_size; ++length) {
      std::string what = std::string(end.name) + ", a word of " + std::to_string(length);
      std::string word = word_of(length);
      // First in the input, and after a usual line; then a usual line, or
      // the input's end.
      expect_model(word + end.bytes + "NEXT\r\nLAST\r\n", what + " first");
      expect_model("FIRST\r\n" + word + end.bytes + "NEXT\r\nLAST\r\n", what);
      expect_model("FIRST\n" + word + end.bytes, what + " last");
      expect_model(at_every_window_offset(word + end.bytes + "NEXT\r\n"),
                   what + " at every offset of a window");
    }
}

TEST(UsualLineTest, ABlockEndAtEveryOffsetOfALine) {
  for (const line_end& line : block_lines)
    for (unsigned offset = 0; offset <= line.bytes.size(); ++offset)
      expect_model(across_block_end(line.bytes, offset),
                   std::string(line.name) + ", the block ending " + std::to_string(offset) +
                       " bytes into it");
}

// The loop starts at the second word, so that 1 to 128 spaces after the
// first put the SSE2 loop's windows at every offset of the block's end, as
// usual lines run up to it and past it: no window reads past the block's
// readable end (AddressSanitizer sees any that does).
TEST(UsualLineTest, TheWindowsMeetTheBlockEndAtEveryOffset) {
  for (unsigned spaces = 1; spaces <= 128; ++spaces) {
    std::string input = "F" + std::string(spaces, ' ');
    for (unsigned i = 0; input.size() < io_block_size + 100; ++i)
      input += word_of(1 + (i * 7 + spaces) % 25) + "\r\n";
    expect_model(input, std::to_string(spaces) + " spaces after the first word");
  }
}

// Many usual lines of every length fill many output blocks, entries
// crossing each block's end.
TEST(UsualLineTest, ManyUsualLinesFillManyBlocksInOrder) {
  std::string input;
  for (unsigned i = 0; input.size() < 4 * io_block_size; ++i)
    input += word_of(1 + i % 51) + (i % 7 == 0 ? "\n" : "\r\n");
  expect_model(input, "many lines");
}

#ifdef __GLIBC__
// A stream whose reads give the first block's bytes of `input`, then fail.
std::FILE* failing_after_first_block(const std::string* input) {
  struct state {
    const std::string* bytes;
    std::size_t given;
  };
  cookie_io_functions_t calls = {};
  calls.read = [](void* cookie, char* to, std::size_t size) -> ssize_t {
    state* s = static_cast<state*>(cookie);
    std::size_t left = std::min<std::size_t>(io_block_size, s->bytes->size()) - s->given;
    if (left == 0)
      return -1;
    std::size_t n = std::min(size, left);
    std::memcpy(to, s->bytes->data() + s->given, n);
    s->given += n;
    return static_cast<ssize_t>(n);
  };
  calls.close = [](void* cookie) {
    delete static_cast<state*>(cookie);
    return 0;
  };
  std::FILE* file = fopencookie(new state{input, 0}, "r", calls);
  std::setvbuf(file, nullptr, _IONBF, 0);
  return file;
}

// A read that fails at the block's end: the words before the last that the
// first block holds are tags.  That last one is not, whole or not: it may
// have been cut, or the read that looked for the next word failed.  A
// Ctrl-Z in the first block ends the input before any read fails.
TEST(UsualLineTest, AReadErrorAtTheBlockEndAtEveryOffsetOfALine) {
  for (const line_end& line : block_lines) {
    if (std::string(line.name) == "TooLong")
      continue;  // its own error may come first
    for (unsigned offset = 0; offset <= line.bytes.size(); ++offset) {
      std::string what = std::string(line.name) + ", the block ending " +
                         std::to_string(offset) + " bytes into it";
      std::string input = across_block_end(line.bytes, offset);
      std::string first_block = input.substr(0, io_block_size);
      bool ends_first = first_block.find('\x1A') != std::string::npos;
      tags words = model_words(first_block);
      if (!ends_first)
        words.pop_back();
      std::FILE* file = failing_after_first_block(&input);
      converted c = convert_stream(file);
      std::fclose(file);
      EXPECT_TRUE(c.entries == entries(words)) << what;
      EXPECT_EQ(c.error, ends_first ? na_no_error : na_read_failed) << what;
      EXPECT_TRUE(c.at_end) << what;
    }
  }
}
#endif

}  // namespace
