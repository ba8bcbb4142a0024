#ifndef TORVEX_BCL_READER_H
#define TORVEX_BCL_READER_H

#include <cstdio>

#include "bcl_layout.h"
#include "rules.h"

/// A place in a file, held in two parts so that it goes past 4 GiB where
/// unsigned long has 32 bits and C++98 has nothing longer: `units` of 65536
/// bytes, and `bytes`, below 65536, after them.
struct bcl_offset {
  unsigned long units;
  unsigned long bytes;
};

/// Characters that format_bcl_offset writes at most, its zero byte included.
const unsigned bcl_offset_text_size = 26;

/// Writes `at` in decimal, zero-terminated, into `text`.
void format_bcl_offset(const bcl_offset& at, char* text);

/// What reading the header or an entry's next part found.
enum bcl_result {
  bcl_read,         // read, and sound
  bcl_end,          // no entry left: the file ends where an entry would start
  bcl_not_bcl,      // shorter than the header, or another signature
  bcl_damaged,      // the entry's size below 13 or past the end of the file,
                    // its tag or description not ended inside it, or bytes
                    // after the description without a zero
  bcl_read_failed   // the file gave a read error
};

/// The header's fields; the generator, origin and destination with a zero
/// byte after their field's bytes, which may hold one before it.  `size` is
/// bcl_header_size, or bcl_long_header_size for a header with a
/// destination, which is empty in the other.
struct bcl_header {
  char generator[bcl_generator_size + 1];
  char origin[bcl_origin_size + 1];
  char destination[bcl_origin_size + 1];
  unsigned long created;
  unsigned long flags;
  unsigned size;
};

/// An input file behind a block buffer.  The bytes from `next` to `end` are
/// read and not yet taken; `start` is the place in the file of `block`.
struct bcl_input {
  std::FILE* file;
  const unsigned char* next;
  const unsigned char* end;
  bcl_offset start;
  bool at_end;  // the file has given its last byte, or failed
  bool failed;  // the file gave a read error
  unsigned char block[io_block_size];
};

/// The entry being read.  One that the block holds whole, as it always does
/// but in the DOS rules' smaller block, is read at once: `whole`, its tag
/// and description lie in the block until the next read.  A larger one is
/// read on in pieces; `left` counts its bytes not yet taken.  `offset`, the
/// entry's place in the file, is set for a damaged one.
struct bcl_entry {
  bool remove;  // flags1 says: remove this area
  bool whole;
  const unsigned char* tag;
  unsigned tag_length;
  const unsigned char* description;
  unsigned description_length;
  unsigned left;
  bcl_offset offset;
};

/// Bytes of one of an entry's strings.  `last` says that the string ends
/// with them; a string larger than what the block holds of it comes in
/// more than one piece.
struct bcl_piece {
  const unsigned char* bytes;
  unsigned count;
  bool last;
};

/// The length of the tag of the entry of `size` bytes (13 or more) at
/// `entry` if it is a usual one: its description empty and last, or
/// followed by an empty administrator's address, their zero bytes ending
/// the entry; else 0.  The caller confirms it: the tag's first zero byte
/// must lie that many bytes on.  The one place of the rule for the entries
/// that bcl2na's writer takes without read_bcl_entry.
inline unsigned usual_tag_length(const unsigned char* entry, unsigned size) {
  if ((entry[size - 1] | entry[size - 2]) != 0)
    return 0;
  // A byte of the tag before the two zeros: no address.
  return size - bcl_entry_fixed_size + (entry[size - 3] != 0 ? 1 : 0);
}

/// Starts reading `file`, which the caller keeps open and closes.
void bcl_input_start(bcl_input& in, std::FILE* file);

/// Reads the header: bcl_read, bcl_not_bcl or bcl_read_failed.  The header
/// is the longer one when the file's byte 350 is zero and more entries lie
/// whole and sound back to back from 351 than from 350 in the file's first
/// bcl_layout_window bytes, the file's end right after the last counting
/// as one more; at least two, unless the file ends in those bytes.
bcl_result read_bcl_header(bcl_input& in, bcl_header& header);

/// Reads the next entry, whole when the block holds it (its strings then
/// checked to end inside it), or else its size and flags, having read on,
/// when the file can seek, to check that it holds the entry and those
/// strings end inside it.  The tag and the description must end inside
/// it, and the administrator's address too unless the entry ends with the
/// description.  Returns bcl_end after the last entry.
bcl_result read_bcl_entry(bcl_input& in, bcl_entry& entry);

/// Reads the next piece of a larger entry's strings: the tag, the
/// description and the administrator's address, in that order; an entry
/// with no bytes left after its description has no address.
bcl_result read_bcl_piece(bcl_input& in, bcl_entry& entry, bcl_piece& piece);

/// Skips what a larger entry holds after its third string, kept for later
/// fields.
bcl_result skip_bcl_rest(bcl_input& in, bcl_entry& entry);

#endif
