#include "bcl_reader.h"

#include <cstring>

namespace {

unsigned at_hand(const bcl_input& in) {
  return static_cast<unsigned>(in.end - in.next);
}

// Makes at least `count` bytes (io_block_size at most) lie from `next` on,
// when fewer do: moves those there are to the block's front and reads after
// them.  Returns false when the file ends or fails first.
bool refill(bcl_input& in, unsigned count) {
  if (in.at_end)
    return false;
  unsigned kept = at_hand(in);
  advance_bcl_offset(in.start, static_cast<unsigned long>(in.next - in.block));
  std::memmove(in.block, in.next, kept);
  unsigned room = io_block_size - kept;
  std::size_t got = std::fread(in.block + kept, 1, room, in.file);
  in.next = in.block;
  in.end = in.block + kept + got;
  // The library reads short only at the end of the file or at an error.
  if (got < room) {
    in.at_end = true;
    in.failed = std::ferror(in.file) != 0;
  }
  return kept + got >= count;
}

// True when `count` bytes lie from `next` on, after a refill if need be.
inline bool have(bcl_input& in, unsigned count) {
  return at_hand(in) >= count || refill(in, count);
}

// The place in the file of `next`.
bcl_offset place_of_next(const bcl_input& in) {
  bcl_offset at = in.start;
  advance_bcl_offset(at, static_cast<unsigned long>(in.next - in.block));
  return at;
}

// The entry that starts at `next` is damaged.
bcl_result damaged_here(const bcl_input& in, bcl_entry& entry) {
  entry.offset = place_of_next(in);
  return bcl_damaged;
}

// Why an entry that needs more bytes than the file gives cannot be read.
bcl_result short_entry(const bcl_input& in) {
  return in.failed ? bcl_read_failed : bcl_damaged;
}

// Returns how many of the entry's bytes left (one or more) lie in the
// block, after reading a block when none does; 0 when the file ends first.
unsigned entry_at_hand(bcl_input& in, const bcl_entry& entry) {
  if (in.next == in.end)
    refill(in, 1);
  unsigned count = at_hand(in);
  return entry.left < count ? entry.left : count;
}

unsigned long get_u32(const unsigned char* bytes) {
  return static_cast<unsigned long>(bytes[0]) |
         static_cast<unsigned long>(bytes[1]) << 8 |
         static_cast<unsigned long>(bytes[2]) << 16 |
         static_cast<unsigned long>(bytes[3]) << 24;
}

// Returns the first zero byte from `at` on before `stop`, or 0.  Most
// descriptions and addresses are empty: their zero is looked at first.
inline const unsigned char* string_end(const unsigned char* at, const unsigned char* stop) {
  if (at < stop && *at == 0)
    return at;
  return static_cast<const unsigned char*>(
      std::memchr(at, 0, static_cast<std::size_t>(stop - at)));
}

// Finds the zero bytes that end the tag and the description of the entry
// whose strings lie from `tag` to `stop`.  False when it is damaged: one of
// the two not ended, or bytes after the description that hold no zero.
inline bool find_string_ends(const unsigned char* tag, const unsigned char* stop,
                             const unsigned char*& tag_end,
                             const unsigned char*& description_end) {
  tag_end = string_end(tag, stop);
  description_end = tag_end == 0 ? 0 : string_end(tag_end + 1, stop);
  return description_end != 0 &&
         (description_end + 1 == stop || string_end(description_end + 1, stop) != 0);
}

// How many entries from `at` on lie whole and sound, back to back, in the
// `count` bytes from the file's start `file`, its first bcl_layout_window
// bytes or fewer; one more when the file `ends` there right after the last.
unsigned entries_chained(const unsigned char* file, unsigned at, unsigned count, bool ends) {
  unsigned chained = 0;
  const unsigned char* tag_end;
  const unsigned char* description_end;
  for (unsigned size; count - at >= 2; at += size, ++chained) {
    size = bcl_entry_size(file + at);
    if (size < bcl_entry_fixed_size || size > count - at ||
        !find_string_ends(file + at + bcl_entry_strings_offset, file + at + size,
                          tag_end, description_end))
      return chained;
  }
  return at == count && ends ? chained + 1 : chained;
}

// Tells the longer header from the first block, which `next` starts, as
// read_bcl_header says.  A lone entry up to the window's end could be a
// long first entry's bytes read from 351: too little to go by.
bool is_long_header(const bcl_input& in) {
  bool ends = in.at_end && at_hand(in) < bcl_layout_window;
  unsigned count = ends ? at_hand(in) : bcl_layout_window;
  if (count <= bcl_header_size || in.next[bcl_header_size] != 0)
    return false;
  unsigned from_long = entries_chained(in.next, bcl_long_header_size, count, ends);
  return from_long > entries_chained(in.next, bcl_header_size, count, ends) &&
         (from_long >= 2 || ends);
}

// Counts the zero bytes from `at` on before `stop`, up to `most`.
unsigned zeros_in(const unsigned char* at, const unsigned char* stop, unsigned most) {
  unsigned count = 0;
  for (; count < most && (at = string_end(at, stop)) != 0; ++at)
    ++count;
  return count;
}

// Checks an entry larger than the block, of `size` bytes from `next`, the
// full block's start, before any of its line is written, so that a damaged
// one leaves none: reads on to its end, counting its strings' zero bytes,
// then seeks back by the bytes read, so that no place in the file need fit
// in a long, and reads the block again.  Only the DOS rules' block is
// smaller than an entry.  A file that cannot seek (a pipe) is read once,
// its entry streamed.
bcl_result check_larger_entry(bcl_input& in, unsigned size) {
  if (std::fseek(in.file, 0, SEEK_CUR) != 0)
    return bcl_read;
  unsigned zeros = zeros_in(in.next + bcl_entry_strings_offset, in.end, 3);
  unsigned left = size - io_block_size;
  unsigned char last = 1;  // the entry's last byte, once it is read
  while (left > 0) {
    unsigned want = left < io_block_size ? left : io_block_size;
    std::size_t got = std::fread(in.block, 1, want, in.file);
    zeros += zeros_in(in.block, in.block + got, 3 - zeros);
    left -= static_cast<unsigned>(got);
    if (got < want)
      break;
    last = in.block[got - 1];
  }
  if (std::ferror(in.file) ||
      std::fseek(in.file, -static_cast<long>(size - left), SEEK_CUR) != 0 ||
      std::fread(in.block, 1, io_block_size, in.file) != io_block_size) {
    in.at_end = in.failed = true;
    return bcl_read_failed;
  }
  // Two zeros, the last of them the entry's last byte: no address.
  return left == 0 && (zeros == 3 || (zeros == 2 && last == 0)) ? bcl_read : bcl_damaged;
}

// Begins an entry larger than the block, of `size` bytes, at `next`.
bcl_result begin_larger_entry(bcl_input& in, bcl_entry& entry, unsigned size) {
  if (!have(in, io_block_size))
    return in.failed ? bcl_read_failed : damaged_here(in, entry);
  bcl_result checked = check_larger_entry(in, size);
  if (checked != bcl_read)
    return checked == bcl_damaged ? damaged_here(in, entry) : checked;
  entry.offset = place_of_next(in);  // for a fault found later
  entry.remove = bcl_entry_removes(in.next);
  entry.whole = false;
  in.next += bcl_entry_strings_offset;
  entry.left = size - bcl_entry_strings_offset;
  return bcl_read;
}

void copy_field(char* field, const unsigned char* bytes, unsigned size) {
  std::memcpy(field, bytes, size);
  field[size] = '\0';
}

}  // namespace

void bcl_input_start(bcl_input& in, std::FILE* file) {
  in.file = file;
  in.next = in.block;
  in.end = in.block;
  in.start.units = 0;
  in.start.bytes = 0;
  in.at_end = false;
  in.failed = false;
}

bcl_result read_bcl_header(bcl_input& in, bcl_header& header) {
  if (!have(in, bcl_header_size))
    return in.failed ? bcl_read_failed : bcl_not_bcl;
  const unsigned char* at = in.next;
  if (get_u32(at) != bcl_signature)
    return bcl_not_bcl;
  at += bcl_signature_size;
  copy_field(header.generator, at, bcl_generator_size);
  copy_field(header.origin, at + bcl_generator_size, bcl_origin_size);
  header.created = get_u32(in.next + bcl_created_offset);
  header.flags = get_u32(in.next + bcl_list_flags_offset);
  header.size = bcl_header_size;
  header.destination[0] = '\0';
  if (is_long_header(in)) {
    header.size = bcl_long_header_size;
    copy_field(header.destination, in.next + bcl_destination_offset, bcl_origin_size);
  }
  in.next += header.size;
  return bcl_read;
}

// The usual entry, which the block holds whole, is known sound before any
// of it is written.
bcl_result read_bcl_entry(bcl_input& in, bcl_entry& entry) {
  if (!have(in, 2)) {
    if (in.failed)
      return bcl_read_failed;
    return in.next == in.end ? bcl_end : damaged_here(in, entry);
  }
  unsigned size = bcl_entry_size(in.next);
  if (size < bcl_entry_fixed_size)
    return damaged_here(in, entry);
  if (size > io_block_size)
    return begin_larger_entry(in, entry, size);
  if (!have(in, size))
    return in.failed ? bcl_read_failed : damaged_here(in, entry);
  const unsigned char* tag = in.next + bcl_entry_strings_offset;
  const unsigned char* stop = in.next + size;
  const unsigned char* tag_end;
  const unsigned char* description_end;
  if (!find_string_ends(tag, stop, tag_end, description_end))
    return damaged_here(in, entry);
  entry.remove = bcl_entry_removes(in.next);
  entry.whole = true;
  entry.tag = tag;
  entry.tag_length = static_cast<unsigned>(tag_end - tag);
  entry.description = tag_end + 1;
  entry.description_length = static_cast<unsigned>(description_end - entry.description);
  entry.left = 0;
  in.next = stop;
  return bcl_read;
}

bcl_result read_bcl_piece(bcl_input& in, bcl_entry& entry, bcl_piece& piece) {
  if (entry.left == 0)
    return bcl_damaged;  // a string not ended inside the entry
  unsigned count = entry_at_hand(in, entry);
  if (count == 0)
    return short_entry(in);
  const void* zero = std::memchr(in.next, 0, count);
  piece.bytes = in.next;
  piece.last = zero != 0;
  piece.count = piece.last
      ? static_cast<unsigned>(static_cast<const unsigned char*>(zero) - in.next)
      : count;
  unsigned taken = piece.count + (piece.last ? 1 : 0);
  in.next += taken;
  entry.left -= taken;
  return bcl_read;
}

bcl_result skip_bcl_rest(bcl_input& in, bcl_entry& entry) {
  while (entry.left > 0) {
    unsigned count = entry_at_hand(in, entry);
    if (count == 0)
      return short_entry(in);
    in.next += count;
    entry.left -= count;
  }
  return bcl_read;
}
