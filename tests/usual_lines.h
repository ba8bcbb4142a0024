// The edges of the loops over the usual lines, torvex's and mkbcl's: what
// may follow a tag, and lines placed across the input block's end.  Each
// reader's tests run every case against their model.
#ifndef TORVEX_TESTS_USUAL_LINES_H
#define TORVEX_TESTS_USUAL_LINES_H

#include <string>

#include "io_block.h"

/// A word of `length` bytes, of word bytes from 0x21 up and high bytes.
inline std::string word_of(unsigned length) {
  std::string word;
  for (unsigned i = 0; i < length; ++i)
    word += static_cast<char>(i % 3 == 2 ? 0x80 + i : 0x21 + (i * 7) % 0x5E);
  return word;
}

struct line_end {
  const char* name;
  std::string bytes;
};

/// What may follow a word: the usual line ends, and the bytes that end the
/// usual line's loop and hand the word to the reading of any word; then
/// what follows mkbcl's tag, a description in the usual line and the bytes
/// that end the loop there.
const line_end line_ends[] = {
    {"CrLf", "\r\n"},
    {"Lf", "\n"},
    {"LoneCr", "\r"},
    {"CrCrLf", "\r\r\n"},
    {"CrLfCrLf", "\r\n\r\n"},
    {"LfLf", "\n\n"},
    {"CrLfSpace", "\r\n "},
    {"LfTab", "\n\t"},
    {"Space", " "},
    {"Tab", "\t"},
    {"Nul", std::string(1, '\0')},
    {"CrLfNul", std::string("\r\n\0", 3)},
    {"CrNul", std::string("\r\0", 2)},
    {"CrLfCtrlZ", "\r\n\x1A"},
    {"CtrlZ", "\x1A"},
    {"CrLfControlByte", "\r\n\x01"},  // a word may start with one
    {"ControlByte", "\x01"},          // and hold one
    {"Nothing", ""},
    {"SpaceCrLf", " \r\n"},
    {"WhiteSpaceLf", " \t\v\f\r\n"},
    {"Description", " Two  words\r\n"},
    {"DescriptionLf", "\tTwo\twords\n"},
    {"DescriptionWhiteSpaceAround", " \t a b \t\r\r\n"},
    {"DescriptionLoneCr", " a\rb\r\n"},
    {"DescriptionLoneCrAtItsEnd", " ab\r"},
    {"DescriptionHighBytes", " \x80\xFF \xC4\r\n"},
    {"DescriptionControlBytes", " \x01\x1B\x1F\r\n"},
    {"DescriptionOfASemicolon", " ;\r\n"},
    {"DescriptionNul", std::string(" a\0b\r\n", 6)},
    {"DescriptionCtrlZ", " ab\x1A" "CD\r\n"},
    {"DescriptionNothing", " ab"},
    {"CrSpaceDescription", "\r ab\r\n"},
};

/// `line` placed so that the first block ends `offset` bytes into it, after
/// usual lines and, where `spaced`, spaces; with usual lines after it.
inline std::string across_block_end(const std::string& line, unsigned offset,
                                    bool spaced = true) {
  std::string input;
  while (input.size() + 40 < io_block_size - offset)
    input += word_of(1 + input.size() % 30) + "\r\n";
  if (spaced)
    input.resize(io_block_size - offset, ' ');
  else
    input += word_of(io_block_size - offset - input.size() - 2) + "\r\n";
  return input + line + "AFTER\r\nLAST\r\n";
}

/// The lines whose every offset the block's end falls at; each begins after
/// a line end and ends in one.
const line_end block_lines[] = {
    {"Tag1", "A\r\n"},
    {"Tag20", word_of(20) + "\r\n"},
    {"Tag51", word_of(51) + "\r\n"},
    {"Tag51Lf", word_of(51) + "\n"},
    {"TooLong", word_of(52) + "\r\n"},
    {"LoneCrBetweenWords", "AB\rCD\r\n"},  // one word under the DOS rules
    {"CrCrLf", "AB\r\r\nCD\r\n"},
    {"NulAfterTag", std::string("AB\0CD\r\n", 7)},
    {"CtrlZ", "AB\r\n\x1A" "CD\r\n"},
    {"ControlByteInTag", "AB\x01" "CD\r\n"},
    {"Described", word_of(20) + " \t" + word_of(40) + " " + word_of(3) + " \r\n"},
    {"DescribedLf", "AB " + word_of(30) + "\n"},
    {"Comment", "; a comment\r\n"},
    {"Blank", " \t\r\n"},
    {"Indented", "  AB cd\r\n"},
};

#endif
