#include "block_output.h"

#include <cstring>

namespace {

// Hands the first `count` bytes of the block to the file.
void hand_over(block_output& out, unsigned count) {
  if (!out.failed && count > 0 &&
      std::fwrite(out.block, 1, count, out.file) != count)
    out.failed = true;
}

// Writes out a full block if need be; returns how many of `count` bytes
// (one or more) the block has room for now.
unsigned room_for(block_output& out, unsigned count) {
  if (out.used >= io_block_size)
    write_full_block(out);
  unsigned room = io_block_size - out.used;
  return count < room ? count : room;
}

}  // namespace

// Whole blocks keep every write on the file system's block boundaries.
void write_full_block(block_output& out) {
  hand_over(out, io_block_size);
  out.used -= io_block_size;
  std::memcpy(out.block, out.block + io_block_size, out.used);
}

void write_bytes(block_output& out, const void* bytes, unsigned count) {
  const unsigned char* from = static_cast<const unsigned char*>(bytes);
  while (count > 0) {
    unsigned n = room_for(out, count);
    std::memcpy(out.block + out.used, from, n);
    out.used += n;
    from += n;
    count -= n;
  }
}

void block_output_start(block_output& out, std::FILE* file) {
  out.file = file;
  out.used = 0;
  out.failed = false;
}

bool block_output_flush(block_output& out) {
  hand_over(out, out.used);
  out.used = 0;
  if (!out.failed && std::fflush(out.file) != 0)
    out.failed = true;
  return !out.failed;
}

void write_zeros(block_output& out, int count) {
  while (count > 0) {
    unsigned n = room_for(out, static_cast<unsigned>(count));
    std::memset(out.block + out.used, 0, n);
    out.used += n;
    count -= static_cast<int>(n);
  }
}

unsigned char* room_for_entry(block_output& out) {
  if (out.used >= io_block_size)
    write_full_block(out);
  return out.block + out.used;
}
