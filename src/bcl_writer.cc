#include "bcl_writer.h"

#include <cstring>

#include "bcl_writer_entry.h"
#include "tag_buffer.h"

namespace {

void put_u32(block_output& out, unsigned long value) {
  unsigned char bytes[4];
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
  write_bytes(out, bytes, 4);
}

}  // namespace

void write_bcl_header(block_output& out, const char* address,
                      unsigned long created) {
  put_u32(out, bcl_signature);
  write_bytes(out, "TORVEX", 6);
  write_zeros(out, static_cast<int>(bcl_generator_size) - 6);
  int length = static_cast<int>(std::strlen(address));
  write_bytes(out, address, static_cast<unsigned>(length));
  write_zeros(out, static_cast<int>(bcl_origin_size) - length);
  put_u32(out, created);
  put_u32(out, bcl_list_complete);
  write_zeros(out, static_cast<int>(bcl_reserved_size));
}

// The hot path: the whole entry is laid into the buffer at once, and may
// run past the block into the room kept after it; what it puts past the
// entry, the next one overwrites.
void write_bcl_entry(block_output& out, const char* tag, unsigned length) {
  if (out.used >= io_block_size)
    write_full_block(out);
  out.used += lay_entry(out.block + out.used, tag, length);
}

// An entry that fits the room kept past the block is laid there at once,
// as lay_entry lays one.
void write_bcl_area(block_output& out, const unsigned char* tag, unsigned tag_length,
                    const unsigned char* description, unsigned description_length) {
  unsigned size = bcl_entry_fixed_size + tag_length + description_length;
  if (size > bcl_max_entry_size) {
    unsigned char fixed[bcl_entry_strings_offset];
    lay_fixed(fixed, size);
    write_bytes(out, fixed, bcl_entry_strings_offset);
    write_bytes(out, tag, tag_length);
    write_zeros(out, 1);
    write_bytes(out, description, description_length);
    write_zeros(out, 2);
    return;
  }
  out.used += lay_area(room_for_entry(out), tag, tag_length, description, description_length);
}
