#ifndef TORVEX_BCL_WRITER_H
#define TORVEX_BCL_WRITER_H

#include "block_output.h"

/// Writes the 350-byte header; `address` must have bcl_origin_size
/// characters at most.
void write_bcl_header(block_output& out, const char* address,
                      unsigned long created);

/// Writes the entry for the tag of `length` characters, 0 to 51, held,
/// zero-terminated, in the 52-byte tag buffer `tag`.
void write_bcl_entry(block_output& out, const char* tag, unsigned length);

/// Writes the entry for the tag of `tag_length` characters (1 to 51), with
/// tag_buffer_size bytes readable from `tag`, and the description of
/// `description_length`, neither holding a zero byte, the two together
/// 65522 bytes at most.
void write_bcl_area(block_output& out, const unsigned char* tag, unsigned tag_length,
                    const unsigned char* description, unsigned description_length);

#endif
