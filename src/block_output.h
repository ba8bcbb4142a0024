#ifndef TORVEX_BLOCK_OUTPUT_H
#define TORVEX_BLOCK_OUTPUT_H

#include <cstdio>

#include "bcl_layout.h"
#include "io_block.h"
#include "tag_buffer.h"

/// Bytes of the longest entry: a 51-character tag.
const unsigned bcl_max_entry_size = tag_buffer_size - 1 + bcl_entry_fixed_size;

/// An output file behind a block buffer (the BCL file's, and the echolist's
/// that bcl2na writes).  `failed` turns true at the first
/// write to the file that fails; what is written after that is dropped.
struct block_output {
  std::FILE* file;
  unsigned used;
  bool failed;
  // Room for an entry past the block: the file is written in whole blocks.
  unsigned char block[io_block_size + bcl_max_entry_size];
};

/// Starts buffering writes to `file`, which the caller keeps open and closes.
void block_output_start(block_output& out, std::FILE* file);

/// Hands the buffered bytes to the file and flushes it; returns false if
/// this or any earlier write failed.
bool block_output_flush(block_output& out);

/// Writes the `count` bytes at `bytes`.
void write_bytes(block_output& out, const void* bytes, unsigned count);

/// Returns where the next bytes go, bcl_max_entry_size of them and a byte more at most,
/// having written out a full block first if need be; the caller lays them
/// there and adds their count to `used`.
unsigned char* room_for_entry(block_output& out);

/// Writes out the full block and moves what lies past it to the front;
/// `used` must be io_block_size or more.
void write_full_block(block_output& out);

/// Writes `count` zero bytes; a count of zero or less writes nothing.
void write_zeros(block_output& out, int count);

#endif
