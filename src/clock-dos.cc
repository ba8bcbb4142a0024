#include "clock.h"

#include <dos.h>
#include <stdlib.h>
#include <time.h>

#include "summer_time.h"

namespace {

// Returns DOS's clock, its local time, in seconds since 1970 as if it were
// UTC; the date is read again after the time, in case the day changed.
unsigned long dos_local_time() {
  struct dosdate_t date, again;
  struct dostime_t now;
  _dos_getdate(&again);
  do {
    date = again;
    _dos_gettime(&now);
    _dos_getdate(&again);
  } while (again.day != date.day);
  return days_since_1970(date.year, date.month, date.day) * 86400UL +
         now.hour * 3600UL + now.minute * 60UL + now.second;
}

}  // namespace

// DOS keeps local time and says nothing of its zone.  Without TZ the
// library would take the clock for US Eastern time; UTC is the guess that
// surprises least, and a sysop elsewhere sets TZ.  The library takes summer
// time by the US rule of before 2007 whatever rules TZ gives: the rules
// that TZ gives are applied here.
unsigned long utc_now() {
  tzset();
  const char* tz = getenv("TZ");
  unsigned long utc = 0;
  if (tz == 0) {
    timezone = 0;
    daylight = 0;
  } else if (utc_of_local_time(tz, dos_local_time(), &utc)) {
    return utc;
  }
  return static_cast<unsigned long>(time(0)) & 0xFFFFFFFFUL;
}
