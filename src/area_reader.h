#ifndef TORVEX_AREA_READER_H
#define TORVEX_AREA_READER_H

#include <cstdio>

#include "block_output.h"
#include "io_block.h"
#include "tag_buffer.h"

/// Bytes of the longest line taken, its line end aside: an entry would hold
/// more, but every build's block holds this much and the rest of a block.
const unsigned max_line_length = 4096;

/// Bytes read at most past any byte of a block: a tag's copy, of
/// tag_buffer_size, and the usual lines' windows, which reach the block's
/// end and no further.
const unsigned area_read_ahead = 64;

/// Why the reading stopped before the end of the input, if it did.
enum area_error {
  area_no_error,
  area_read_failed,   // the file gave a read error
  area_tag_too_long,  // a tag of more than 51 characters
  area_line_too_long, // a line of more than max_line_length bytes
  area_nul_byte,      // a NUL byte, which no entry's string can carry
  area_utf16          // a UTF-16 byte-order mark at the start
};

/// One area of the list: its tag and its description, which lie in the
/// input's block until the next read.
struct area {
  const unsigned char* tag;
  unsigned tag_length;
  const unsigned char* description;
  unsigned description_length;
};

/// An echolist of one area a line behind a block buffer: the line's first
/// word is the tag, the rest of the line, less the white space around it,
/// the description.  Lines end in LF or CR LF; a Ctrl-Z ends the input.
struct area_input {
  const unsigned char* next;  // the first byte not yet taken
  const unsigned char* end;   // past the last byte read
  std::FILE* file;
  unsigned long line;  // the number of the line last taken
  bool started;        // the byte-order mark has been looked for
  bool at_end;         // nothing more is to be read from the file
  area_error error;
  // A Ctrl-Z past the bytes read, and room for what reads on past it: the
  // scans, the tag copies and the usual lines' window (area_reader.cc).
  unsigned char block[io_block_size + area_read_ahead];
};

/// Starts reading `file`, which the caller keeps open and closes.
void area_input_start(area_input& in, std::FILE* file);

/// Reads the next area into `got`, past blank lines and comment lines (whose
/// first byte but white space is ';').  Returns false at the end of the
/// input, or when `in.error` says why not: `in.line` then names the line.
bool read_area(area_input& in, area& got);

/// Reads the areas to the end of the input, as read_area reads them, and
/// writes each one's entry to `out`, until an area is not read (`in.error`
/// says why) or a write fails (`out.failed`); returns how many it wrote.
unsigned long convert_areas(area_input& in, block_output& out);

#endif
