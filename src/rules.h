#ifndef TORVEX_RULES_H
#define TORVEX_RULES_H

// The DOS program differs from the others in two rules, its success status
// and its handling of a carriage return; both follow from `dos_rules`.  A DOS
// compiler turns it on by itself; a host build turns it on with TORVEX_DOS
// to test the DOS rules.  The block size goes with it: a small-model DOS
// program has 64 KiB for all of its data.
#if defined(TORVEX_DOS) || defined(__DOS__) || defined(__MSDOS__)
#define TORVEX_DOS_RULES
const bool dos_rules = true;
const unsigned io_block_size = 12288;
#else
const bool dos_rules = false;
const unsigned io_block_size = 65536;
#endif

#endif
