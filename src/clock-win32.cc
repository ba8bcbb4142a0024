#include "clock.h"

#include <windows.h>

// msvcrt's time() is a signed 32-bit count, which ends in 2038; the system
// time, in 100 ns steps since 1601-01-01 UTC, runs on, and XP has it.
unsigned long utc_now() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks;
  ticks.LowPart = now.dwLowDateTime;
  ticks.HighPart = now.dwHighDateTime;
  unsigned long since_1601 =
      static_cast<unsigned long>(ticks.QuadPart / 10000000UL & 0xFFFFFFFFUL);
  // 11644473600 s from 1601 to 1970, modulo 2^32 as the result is.
  return (since_1601 - 3054539008UL) & 0xFFFFFFFFUL;
}
