#include "bcl_writer.h"

#include <cstring>

#include "bcl_entry.h"
#include "tag_buffer.h"

namespace {

// Hands the first `count` bytes of the block to the file.
void hand_over(bcl_output& out, unsigned count) {
  if (!out.failed && count > 0 &&
      std::fwrite(out.block, 1, count, out.file) != count)
    out.failed = true;
}

// Writes one full block and moves what lies past it to the front.  Whole
// blocks keep every write on the file system's block boundaries.
void write_full_block(bcl_output& out) {
  hand_over(out, io_block_size);
  out.used -= io_block_size;
  std::memcpy(out.block, out.block + io_block_size, out.used);
}

// Writes out a full block if need be; returns how many of `count` bytes
// (one or more) the block has room for now.
unsigned room_for(bcl_output& out, unsigned count) {
  if (out.used >= io_block_size)
    write_full_block(out);
  unsigned room = io_block_size - out.used;
  return count < room ? count : room;
}

void put_u32(bcl_output& out, unsigned long value) {
  unsigned char bytes[4];
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
  write_bytes(out, bytes, 4);
}

}  // namespace

void write_bytes(bcl_output& out, const void* bytes, unsigned count) {
  const unsigned char* from = static_cast<const unsigned char*>(bytes);
  while (count > 0) {
    unsigned n = room_for(out, count);
    std::memcpy(out.block + out.used, from, n);
    out.used += n;
    from += n;
    count -= n;
  }
}

void bcl_output_start(bcl_output& out, std::FILE* file) {
  out.file = file;
  out.used = 0;
  out.failed = false;
}

bool bcl_output_flush(bcl_output& out) {
  hand_over(out, out.used);
  out.used = 0;
  if (!out.failed && std::fflush(out.file) != 0)
    out.failed = true;
  return !out.failed;
}

void write_zeros(bcl_output& out, int count) {
  while (count > 0) {
    unsigned n = room_for(out, static_cast<unsigned>(count));
    std::memset(out.block + out.used, 0, n);
    out.used += n;
    count -= static_cast<int>(n);
  }
}

void write_bcl_header(bcl_output& out, const char* address,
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

unsigned char* room_for_entry(bcl_output& out) {
  if (out.used >= io_block_size)
    write_full_block(out);
  return out.block + out.used;
}

// The hot path: the whole entry is laid into the buffer at once, and may
// run past the block into the room kept after it; what it puts past the
// entry, the next one overwrites.
void write_bcl_entry(bcl_output& out, const char* tag, unsigned length) {
  if (out.used >= io_block_size)
    write_full_block(out);
  out.used += lay_entry(out.block + out.used, tag, length);
}
