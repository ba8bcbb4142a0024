#ifndef TORVEX_CLOCK_H
#define TORVEX_CLOCK_H

/// Returns the time now in seconds since 1970-01-01 UTC, modulo 2^32.
unsigned long utc_now();

#endif
