#ifndef TORVEX_SUMMER_TIME_H
#define TORVEX_SUMMER_TIME_H

/// Sets `utc` to the time in UTC, modulo 2^32, of `local`, a wall-clock time
/// of zone `tz` in seconds since 1970 as if it were UTC, and returns true,
/// where `tz` is a POSIX zone without summer time ("CET-1"), or with its
/// rules in the M form ("CET-1CEST,M3.5.0,M10.5.0/3") or none, which takes
/// the US rules of before 2007 ("EST5EDT"); returns false for any other `tz`.
bool utc_of_local_time(const char* tz, unsigned long local, unsigned long* utc);

#endif
