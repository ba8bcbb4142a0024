// Random echolists of every shape, for the DOS program to be compared with
// a host build of the DOS rules: CR LF, LF and bare CR lines, tags alone and
// with descriptions, tabs and other white space, NUL, control and high
// bytes in words, words of 1 to 51 bytes and longer, Ctrl-Z, and lists
// longer than a 12 KiB block, with words and line ends across its end.
#ifndef TORVEX_TESTS_RANDOM_LIST_H
#define TORVEX_TESTS_RANDOM_LIST_H

#include <cstdint>
#include <random>
#include <string>

const std::size_t dos_block_size = 12288;  // the DOS rules' (src/io_block.h)

// Makes one list from its seed: mt19937's numbers are the same with every
// library, and are used raw, since the libraries' distributions differ.
class random_list_maker {
 public:
  explicit random_list_maker(unsigned seed) : random_(seed) {}

  std::string make() {
    // Mostly CR LF; else LF, bare CR, or each of them by turns.
    const unsigned ends[] = {0, 0, 0, 0, 1, 1, 2, 3};
    line_end_ = ends[below(8)];
    const unsigned sizes[] = {100, 2000, 12000, 40000};
    unsigned size = 1 + below(sizes[below(4)]);
    long_word_at_ = one_in(8) ? below(size) : SIZE_MAX;
    while (list_.size() < size) {
      straddle_block_end();
      add_line();
    }
    if (one_in(10))
      list_ += '\x1A';
    if (one_in(3))
      add_line();  // after the end mark, if there is one
    if (one_in(4))
      add_word();  // with no line end
    return list_;
  }

 private:
  unsigned below(unsigned n) { return static_cast<unsigned>(random_() % n); }
  bool one_in(unsigned n) { return below(n) == 0; }

  // Under the DOS rules a bare CR is no line end: the lines it joins make
  // one word, soon too long, and so it is the rarest.
  void add_line_end() {
    unsigned kind = line_end_ < 3 ? line_end_ : below(8) < 6 ? 0 : below(2) + 1;
    list_ += kind == 0 ? "\r\n" : kind == 1 ? "\n" : "\r";
  }

  // A byte of a word of `kind` 0 (letters and digits), 1 (any byte above
  // the space, too) or 2 (a control byte that is not a separator, too).
  char word_byte(unsigned kind) {
    static const char plain[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-";
    unsigned choice = below(8);
    if (kind == 0 || choice < 5)
      return plain[below(sizeof plain - 1)];
    if (kind == 1 || choice < 7)
      return static_cast<char>(0x21 + below(0xFF - 0x20));
    const char controls[] = {1, 2, 7, 8, 0x0E, 0x19, 0x1B, 0x1F};
    return controls[below(8)];
  }

  // Words of 1 to 51 bytes, mostly short; 52 and more once in a while,
  // most often the 52 that is one too many, and without a control byte,
  // which would end the usual word's scan before the word's end.
  void add_word() {
    const unsigned kinds[] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2};
    unsigned kind = kinds[below(10)];
    unsigned length;
    if (list_.size() >= long_word_at_) {
      length = 52 + (one_in(2) ? 0 : below(20));
      kind = below(2);
      long_word_at_ = SIZE_MAX;
    } else {
      unsigned size = below(10);
      length = size < 7 ? 1 + below(12) : size < 9 ? 1 + below(51) : 51;
    }
    for (unsigned i = 0; i < length; ++i)
      list_ += word_byte(kind);
  }

  void add_separator() {
    const char others[] = {'\t', '\0', '\x0B', '\x0C'};
    unsigned count = one_in(4) ? 1 + below(4) : 1;
    for (unsigned i = 0; i < count; ++i)
      list_ += one_in(6) ? others[below(4)] : ' ';
  }

  // A tag alone, mostly; else a tag and its description, an empty line or
  // one that starts with white space.
  void add_line() {
    unsigned kind = below(20);
    if (kind == 0) {
      add_line_end();
      return;
    }
    if (kind == 1)
      add_separator();
    add_word();
    if (kind >= 13) {
      for (unsigned words = 1 + below(6); words > 0; --words) {
        add_separator();
        add_word();
      }
      if (one_in(5))
        add_separator();
    }
    add_line_end();
  }

  // Near a block's end, lines of filler so that the next line starts from
  // 0 to 12 bytes before it: its word, or its line end, crosses the end.
  void straddle_block_end() {
    std::size_t next_end = (list_.size() / dos_block_size + 1) * dos_block_size;
    if (next_end - list_.size() > 120)
      return;
    std::size_t start = next_end - below(13);
    while (list_.size() < start) {
      unsigned gap = static_cast<unsigned>(start - list_.size());
      if (gap < 3) {
        list_.append(gap, ' ');
        break;
      }
      unsigned length = gap - 2 > 40 ? 1 + below(40) : gap - 2;
      list_.append(length, 'F');
      list_ += "\r\n";
    }
  }

  std::mt19937 random_;
  std::string list_;
  unsigned line_end_ = 0;
  std::size_t long_word_at_ = 0;
};

/// Returns the list made from `seed`, the same on every machine.
inline std::string random_list(unsigned seed) {
  return random_list_maker(seed).make();
}

#endif
