// The words of an echolist as a sysop reads them, a byte at a time: the
// model that the reader's tests and its fuzz target compare with.
#ifndef TORVEX_TESTS_NA_MODEL_H
#define TORVEX_TESTS_NA_MODEL_H

#include <string>
#include <vector>

#include "rules.h"

/// True for the bytes that separate words: a space, 0x09 to 0x0D and NUL.
inline bool is_white(unsigned char byte) {
  return byte == 0 || byte == ' ' || (byte >= 0x09 && byte <= 0x0D);
}

/// Returns the words of `input` up to its first Ctrl-Z, under this build's
/// rules (a CR is dropped under the DOS rules), whatever their length.
inline std::vector<std::string> model_words(const std::string& input) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  for (unsigned char byte : input) {
    if (byte == 0x1A)
      break;
    if (dos_rules && byte == '\r')
      continue;
    if (is_white(byte)) {
      if (in_word)
        words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += static_cast<char>(byte);
      in_word = true;
    }
  }
  if (in_word)
    words.push_back(word);
  return words;
}

#endif
