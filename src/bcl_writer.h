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

#endif
