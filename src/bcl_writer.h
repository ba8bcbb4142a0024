#ifndef TORVEX_BCL_WRITER_H
#define TORVEX_BCL_WRITER_H

#include <cstdio>

#include "bcl_layout.h"
#include "rules.h"
#include "tag_buffer.h"

/// Bytes of the longest entry: a 51-character tag.
const unsigned bcl_max_entry_size = tag_buffer_size - 1 + bcl_entry_fixed_size;

/// An output file behind a block buffer (the BCL file's, and the echolist's
/// that bcl2na writes).  `failed` turns true at the first
/// write to the file that fails; what is written after that is dropped.
struct bcl_output {
  std::FILE* file;
  unsigned used;
  bool failed;
  // Room for an entry past the block: the file is written in whole blocks.
  unsigned char block[io_block_size + bcl_max_entry_size];
};

/// Starts buffering writes to `file`, which the caller keeps open and closes.
void bcl_output_start(bcl_output& out, std::FILE* file);

/// Hands the buffered bytes to the file and flushes it; returns false if
/// this or any earlier write failed.
bool bcl_output_flush(bcl_output& out);

/// Writes the `count` bytes at `bytes`.
void write_bytes(bcl_output& out, const void* bytes, unsigned count);

/// Returns where the next bytes go, bcl_max_entry_size of them at most,
/// having written out a full block first if need be; the caller lays them
/// there and adds their count to `used`.
unsigned char* room_for_entry(bcl_output& out);

/// Writes `count` zero bytes; a count of zero or less writes nothing.
void write_zeros(bcl_output& out, int count);

/// Writes the 350-byte header; `address` must have bcl_origin_size
/// characters at most.
void write_bcl_header(bcl_output& out, const char* address,
                      unsigned long created);

/// Writes the entry for the tag of `length` characters, 0 to 51, held,
/// zero-terminated, in the 52-byte tag buffer `tag`.
void write_bcl_entry(bcl_output& out, const char* tag, unsigned length);

// Called once a tag: Open Watcom's callers take every register it uses as
// lost, which spares it the saving and restoring of them on each call; the
// tag and its length come in the registers its string copy reads from and
// counts with.
#ifdef __WATCOMC__
#pragma aux write_bcl_entry parm [bx] [si] [cx] modify [ax bx cx dx si di es]
#endif

#endif
