#include "summer_time.h"

#include <time.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "calendar.h"

namespace {

// Returns the wall-clock time of zone `tz` at `utc`, in seconds as if it
// were UTC, as the C library reckons it.
unsigned long library_local_time(const std::string& tz, time_t utc) {
  setenv("TZ", tz.c_str(), 1);
  tzset();
  struct tm local {};
  localtime_r(&utc, &local);
  return static_cast<unsigned long>(timegm(&local));
}

class SummerTimeTest : public testing::TestWithParam<const char*> {};

// Every quarter of an hour of three years and of DOS's last one: the time
// in UTC of each wall-clock time is the C library's.  In the hour that the
// clock goes back, each wall-clock time comes twice and is taken as the
// first, in summer time.
TEST_P(SummerTimeTest, TakesEachWallClockTimeAsTheCLibraryDoes) {
  const std::string tz = GetParam();
  for (int year : {2026, 2027, 2028, 2099}) {
    time_t first = static_cast<time_t>(days_since_1970(year, 1, 1) * 86400UL);
    time_t last = static_cast<time_t>(days_since_1970(year, 12, 31) * 86400UL);
    for (time_t utc = first; utc <= last; utc += 900) {
      unsigned long local = library_local_time(tz, utc), taken = 0;
      ASSERT_TRUE(utc_of_local_time(tz.c_str(), local, &taken)) << tz;
      if (taken != static_cast<unsigned long>(utc)) {
        ASSERT_EQ(library_local_time(tz, static_cast<time_t>(taken)), local)
            << tz << " at " << utc << ": taken as " << taken;
        ASSERT_LT(taken, static_cast<unsigned long>(utc)) << tz << " at " << utc;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, SummerTimeTest,
    testing::Values("CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0",
                    "AEST-10AEDT,M10.1.0,M4.1.0/3",  // summer over the new year
                    "<+0330>-3:30<+0430>,M3.4.0/0,M9.4.0/0",
                    "NZST-12NZDT-13,M9.5.0,M4.1.0/3", "WET0WEST,M3.5.0/1,M10.5.0",
                    // No summer time.
                    "UTC0", "CET-1", "<+0530>-5:30"));

// Summer time named without its rules: from the first Sunday of April to
// the last of October, every quarter of an hour of a year, where the rules
// of 2007 on differ for weeks.
TEST(SummerTime, AZoneWithoutItsRulesTakesTheUsRulesOfBefore2007) {
  unsigned long first = days_since_1970(2027, 1, 1) * 86400UL;
  for (unsigned long local = first; local < first + 365 * 86400UL; local += 900) {
    unsigned long taken = 0, old_rules = 1;
    ASSERT_TRUE(utc_of_local_time("EST5EDT", local, &taken));
    ASSERT_TRUE(utc_of_local_time("EST5EDT,M4.1.0,M10.5.0", local, &old_rules));
    ASSERT_EQ(taken, old_rules) << local;
  }
  unsigned long march_20 = days_since_1970(2027, 3, 20) * 86400UL + 12 * 3600UL, utc = 0;
  ASSERT_TRUE(utc_of_local_time("EST5EDT", march_20, &utc));
  EXPECT_EQ(utc, march_20 + 5 * 3600UL);
}

// What is no POSIX zone, or gives rules of another form, is not taken.
TEST(SummerTime, AZoneOfAnotherFormIsNotTaken) {
  for (const char* tz : {"", "UTC", "CET", "CET-1CEST,J60,J300", "CET-1CEST,M3.0.0,M10.5.0",
                         "CET-99999999999999999999", "CET-1CEST,M3.5.0,M10.5.0/99999",
                         "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0",
                         "CET-1CEST,M3.6.0,M10.5.0", "CET-1CEST,M3.5.7,M10.5.0",
                         "CET-1CEST,M3.5.0,M10.5.0/3x", "C-1CEST,M3.5.0,M10.5.0"}) {
    unsigned long utc = 7;
    EXPECT_FALSE(utc_of_local_time(tz, 1782907200UL, &utc)) << tz;
    EXPECT_EQ(utc, 7u) << tz;
  }
}

}  // namespace
