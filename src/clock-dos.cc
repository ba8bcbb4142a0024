#include "clock.h"

#include "calendar.h"
#include "int21-dos.h"
#include "summer_time.h"

namespace {

// Returns what DOS's call `function` (2Ah the date, 2Ch the time) gives.
dos_registers clock_call(unsigned short function) {
  dos_registers r = {static_cast<unsigned short>(function << 8), 0, 0, 0, 0, 0};
  int21(r);
  return r;
}

// Returns DOS's clock, its local time, in seconds since 1970 as if it were
// UTC; the date is read again after the time, in case the day changed.
unsigned long dos_local_time() {
  dos_registers date, time, again = clock_call(0x2A);
  do {
    date = again;
    time = clock_call(0x2C);
    again = clock_call(0x2A);
  } while (again.dx != date.dx || again.cx != date.cx);
  return days_since_1970(date.cx, date.dx >> 8, date.dx & 0xFF) * 86400UL +
         (time.cx >> 8) * 3600UL + (time.cx & 0xFF) * 60UL + (time.dx >> 8);
}

}  // namespace

// DOS keeps local time and says nothing of its zone: TZ names it, and
// without TZ, or with one that names no zone, the clock is taken for UTC,
// the guess that surprises least.
unsigned long utc_now() {
  unsigned long local = dos_local_time(), utc;
  const char* tz = dos_environment("TZ");
  return tz != 0 && utc_of_local_time(tz, local, &utc) ? utc : local;
}
