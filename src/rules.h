#ifndef TORVEX_RULES_H
#define TORVEX_RULES_H

// The DOS program differs from the others in two rules, its success status
// and its handling of a carriage return; both follow from TORVEX_DOS_RULES,
// which code reads as `dos_rules`.  The platforms of the DOS rules turn it
// on (cmake/platforms.txt): the DOS program, and host builds that test the
// rules.  Its smaller I/O block goes with it (io_block.h).
#ifdef TORVEX_DOS_RULES
const bool dos_rules = true;
#else
const bool dos_rules = false;
#endif

#endif
