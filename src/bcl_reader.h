#ifndef TORVEX_BCL_READER_H
#define TORVEX_BCL_READER_H

#include <cstdio>

#include "bcl_layout.h"
#include "bcl_offset.h"
#include "io_block.h"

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

/// The size of the entry at `entry`, from its first two bytes.
inline unsigned bcl_entry_size(const unsigned char* entry) {
  return entry[0] | static_cast<unsigned>(entry[1]) << 8;
}

/// True when the flags1 of the entry at `entry` mark its area remove.
inline bool bcl_entry_removes(const unsigned char* entry) {
  return (entry[2] & bcl_area_remove) != 0;
}

/// The length of the tag of the entry of `size` bytes (13 or more) at
/// `entry` if it is a usual one: its description empty and last, or
/// followed by an empty administrator's address, their zero bytes ending
/// the entry; else 0.  The caller confirms it: the tag's first zero byte
/// must lie that many bytes on.
inline unsigned usual_tag_length(const unsigned char* entry, unsigned size) {
  if ((entry[size - 1] | entry[size - 2]) != 0)
    return 0;
  // A byte of the tag before the two zeros: no address.
  return size - bcl_entry_fixed_size + (entry[size - 3] != 0 ? 1 : 0);
}

/// Takes the usual entries (usual_tag_length) from `next` on that are not
/// marked remove and whose tags `copier` takes (tag_copy.h), copying each
/// tag to `sink.room()` and then calling `sink.add(length)`; stops, `next`
/// there, at any other entry, or one that the block holds less of than the
/// entry and the bytes that the copy reads, for read_bcl_entry to take.
/// Its place is kept in a local, as `sink` keeps its own.
template <class copier, class tag_sink>
inline void take_usual_entries(bcl_input& in, tag_sink& sink) {
  const unsigned least = bcl_entry_strings_offset + copier::read_ahead > bcl_entry_fixed_size
                             ? bcl_entry_strings_offset + copier::read_ahead
                             : bcl_entry_fixed_size;
  const unsigned char* at = in.next;
  unsigned left = static_cast<unsigned>(in.end - at);
  while (left >= least) {
    unsigned size = bcl_entry_size(at);
    // One compare for both: a size below 13 wraps round.
    if (size - bcl_entry_fixed_size > left - bcl_entry_fixed_size || bcl_entry_removes(at))
      break;
    unsigned length = usual_tag_length(at, size);
    if (!copier::copy(sink.room(), at + bcl_entry_strings_offset, length))
      break;
    at += size;
    left -= size;
    sink.add(length);
  }
  in.next = at;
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
