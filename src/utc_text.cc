#include "utc_text.h"

#include <cstdio>

// The civil date is reckoned from the count of days, in 400-year eras that
// start on 1 March, without the C library's gmtime: its range and its
// time_t differ from one system to the next, and the date must not.
void format_utc(unsigned long seconds, char* text) {
  const unsigned long day = 86400UL;
  long days = static_cast<long>(seconds / day);  // 49710 at most
  long time = static_cast<long>(seconds % day);
  long z = days + 719468L;  // days since 0000-03-01
  long era = z / 146097L;
  long of_era = z - era * 146097L;
  long year_of_era =
      (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
  long of_year = of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  long month_from_march = (5 * of_year + 2) / 153;
  long day_of_month = of_year - (153 * month_from_march + 2) / 5 + 1;
  long month = month_from_march < 10 ? month_from_march + 3 : month_from_march - 9;
  long year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  std::sprintf(text, "%04ld-%02ld-%02ld %02ld:%02ld:%02ld", year, month,
               day_of_month, time / 3600, time / 60 % 60, time % 60);
}
