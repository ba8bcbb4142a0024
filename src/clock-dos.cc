#include "clock.h"

#include <stdlib.h>
#include <time.h>

// DOS keeps local time and says nothing of its zone.  Without TZ the
// library would take the clock for US Eastern time; UTC is the guess that
// surprises least, and a sysop elsewhere sets TZ.
unsigned long utc_now() {
  tzset();
  if (getenv("TZ") == 0) {
    timezone = 0;
    daylight = 0;
  }
  return static_cast<unsigned long>(time(0)) & 0xFFFFFFFFUL;
}
