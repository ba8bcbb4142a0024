#ifndef TORVEX_IO_BLOCK_H
#define TORVEX_IO_BLOCK_H

/// Bytes of the blocks that the programs read and write their files in.
// The DOS program, its code, data and stack, must run in 64 KiB; two
// blocks of 12 KiB leave it room, and larger ones would gain little
// (bench/run dos).
#ifdef TORVEX_DOS_RULES
const unsigned io_block_size = 12288;
#else
const unsigned io_block_size = 65536;
#endif

#endif
