#ifndef TORVEX_RULES_H
#define TORVEX_RULES_H

// The DOS program differs from the others in two rules, its success status
// and its handling of a carriage return; both follow from TORVEX_DOS_RULES,
// which code reads as `dos_rules`.  The platforms of the DOS rules turn it
// on (cmake/platforms.txt): the DOS program, and host builds that test the
// rules.  The block size goes with it: the DOS program, its code, data and
// stack, must run in 64 KiB; two blocks of 12 KiB leave it room, and larger
// ones would gain little (bench/run dos).
#ifdef TORVEX_DOS_RULES
const bool dos_rules = true;
const unsigned io_block_size = 12288;
#else
const bool dos_rules = false;
const unsigned io_block_size = 65536;
#endif

#endif
