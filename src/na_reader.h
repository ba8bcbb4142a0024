#ifndef TORVEX_NA_READER_H
#define TORVEX_NA_READER_H

#include <cstdio>

#include "block_output.h"
#include "io_block.h"
#include "tag_buffer.h"

/// Why the reading stopped before the end of the input, if it did.
enum na_error {
  na_no_error,
  na_read_failed,   // the file gave a read error
  na_tag_too_long   // a word had more than tag_buffer_size - 1 characters
};

/// An input file behind a block buffer.  `at_end` is the end-of-input
/// indicator: set by the first attempt to read past the last byte, by a
/// 0x1A byte, or by a read error, and never cleared.
struct na_input {
  const unsigned char* next;
  std::FILE* file;
  const unsigned char* end;
  bool at_end;
  na_error error;
  // An end mark at `end`, and room for the scans and the fixed-size tag
  // copies that read on past it.
  unsigned char block[io_block_size + tag_buffer_size];
};

/// Starts reading `file`, which the caller keeps open and closes.
void na_input_start(na_input& in, std::FILE* file);

/// Returns the end-of-input indicator.
inline bool na_at_end(const na_input& in) { return in.at_end; }

/// Reads the next word into `tag` (tag_buffer_size bytes), zero-terminated,
/// and moves past the white space after it.  Returns the word's length, 1
/// to 51, or 0 when no word was read: the input ended first, or `in.error`
/// says why not (for a word too long, `tag` then holds its first 51
/// characters).
unsigned read_na_tag(na_input& in, char* tag);

/// Reads the words to the end of the input and writes each one's entry to
/// `out`, as read_na_tag reads them, until a word is not read (`in.error`
/// says why; `tag`, of tag_buffer_size bytes, then holds a word too long's
/// first 51 characters) or a write fails (`out.failed`).
void convert_words(na_input& in, block_output& out, char* tag);

#endif
