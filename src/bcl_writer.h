#ifndef TORVEX_BCL_WRITER_H
#define TORVEX_BCL_WRITER_H

#include "block_output.h"

/// Writes the 350-byte header; `address` must have bcl_origin_size
/// characters at most.
void write_bcl_header(block_output& out, const char* address,
                      unsigned long created);

/// Writes the entry for the tag of 0 to 51 characters held, zero-terminated,
/// in the 52-byte tag buffer `tag`.
void write_bcl_entry(block_output& out, const char* tag);

// Called once a tag: Open Watcom's callers take every register it uses as
// lost, which spares it the saving and restoring of them on each call; the
// tag comes in the register its string copy reads from.
#ifdef __WATCOMC__
#pragma aux write_bcl_entry parm [bx] [si] modify [ax bx cx dx si di es]
#endif

#endif
