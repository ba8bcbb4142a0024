#include "clock.h"

#include <ctime>

// Unix and Windows keep the clock in UTC, whatever the zone shown.
unsigned long utc_now() {
  return static_cast<unsigned long>(std::time(0)) & 0xFFFFFFFFUL;
}
