#include "na_reader.h"

namespace {

enum byte_class {
  word_byte,
  white_space,
  dropped,   // a carriage return under the DOS rules: as if it were not there
  end_mark   // 0x1A, the end of a DOS text file
};

const unsigned char cr_class = dos_rules ? dropped : white_space;

// NUL separates words too: a zero-terminated tag cannot carry it.
const unsigned char byte_classes[256] = {
  1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, cr_class, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0,
  1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
};

void mark_end(na_input& in) {
  in.at_end = true;
  in.next = in.end;  // nothing after the end is ever read
}

// Returns false, with the indicator set, when no byte is left.
bool fill_block(na_input& in) {
  if (in.at_end)
    return false;
  std::size_t got = std::fread(in.block, 1, io_block_size, in.file);
  if (got == 0) {
    if (std::ferror(in.file))
      in.error = na_read_failed;
    mark_end(in);
    return false;
  }
  in.next = in.block;
  in.end = in.block + got;
  return true;
}

// Moves to the next word byte; returns false when the input ends first.
bool skip_white_space(na_input& in) {
  for (;;) {
    while (in.next != in.end) {
      unsigned char kind = byte_classes[*in.next];
      if (kind == word_byte)
        return true;
      if (kind == end_mark) {
        mark_end(in);
        return false;
      }
      ++in.next;
    }
    if (!fill_block(in))
      return false;
  }
}

}  // namespace

void na_input_start(na_input& in, std::FILE* file) {
  in.file = file;
  in.next = in.block;
  in.end = in.block;
  in.at_end = false;
  in.error = na_no_error;
}

bool read_na_tag(na_input& in, char* tag) {
  if (!skip_white_space(in))
    return false;
  unsigned length = 0;
  for (;;) {
    if (in.next == in.end && !fill_block(in))
      break;
    unsigned char byte = *in.next;
    unsigned char kind = byte_classes[byte];
    if (kind == word_byte) {
      if (length == na_tag_size - 1) {
        tag[length] = '\0';
        in.error = na_tag_too_long;
        return false;
      }
      tag[length++] = static_cast<char>(byte);
    } else if (kind != dropped) {
      break;
    }
    ++in.next;
  }
  tag[length] = '\0';
  skip_white_space(in);
  // A word that a read error may have cut short is not a tag.
  return in.error == na_no_error;
}
