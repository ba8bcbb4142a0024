/*
 * Checks format_utc against a table of chosen times, then against a calendar that the test steps
 * one day at a time through the unsigned 32-bit range. Both tests hand it a buffer of
 * utc_text_size chars and compare the whole text.
 */
#include "utc_text.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(UtcTextTest, WritesTheCivilDateOfUnsigned32BitTimes) {
  // 2147483647 and 2147483648 lie either side of a signed 32-bit integer's limit; 4107542399 and
  // the next second show that 2100, unlike 2000, has no 29 February.
  struct {
    unsigned long seconds;
    const char* text;
  } cases[] = {{0, "1970-01-01 00:00:00"},          {2147483647UL, "2038-01-19 03:14:07"},
               {2147483648UL, "2038-01-19 03:14:08"}, {2208988800UL, "2040-01-01 00:00:00"},
               {4291747200UL, "2106-01-01 00:00:00"}, {4294967295UL, "2106-02-07 06:28:15"},
               {951782400UL, "2000-02-29 00:00:00"},  {68169600UL, "1972-02-29 00:00:00"},
               {4107542399UL, "2100-02-28 23:59:59"}, {4107542400UL, "2100-03-01 00:00:00"},
               {1766412000UL, "2025-12-22 14:00:00"}};
  for (const auto& c : cases) {
    char text[utc_text_size];
    format_utc(c.seconds, text);
    EXPECT_STREQ(text, c.text) << c.seconds;
  }
}

// Every day that the header's time reaches, at its first and its last
// second, against a calendar of the test's own, counted a day at a time.
TEST(UtcTextTest, EveryDayTo2106IsTheCalendarsCountedDayByDay) {
  const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 1970, month = 1, day = 1, wrong = 0;
  // Wider than 32 bits so that the loop can end: the last midnight, 4294944000, plus 86400 is
  // 4295030400, which would wrap to 63104.
  const unsigned long long last = 0xFFFFFFFFULL;
  for (unsigned long long midnight = 0; midnight <= last; midnight += 86400) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    // The last day is cut short at 06:28:15, where the 32-bit range ends.
    unsigned long long evening = std::min(midnight + 86399, last);
    for (unsigned long long seconds : {midnight, evening}) {
      char text[utc_text_size];
      format_utc(static_cast<unsigned long>(seconds), text);
      std::string expected = date + (seconds == midnight ? " 00:00:00"s
                                     : seconds == last   ? " 06:28:15"s
                                                         : " 23:59:59"s);
      // Each mismatch is counted, but only the first five are printed.
      if (text != expected && ++wrong <= 5)
        ADD_FAILURE() << seconds << ": " << text << ", not " << expected;
    }
    bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    if (++day > month_days[month - 1] + (month == 2 && leap ? 1 : 0)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "days shown wrong";
  // Checks the test's own calendar too: a leap day wrongly given to 2100 would leave it at
  // 21060207.
  EXPECT_EQ(year * 10000 + month * 100 + day, 21060208);  // the day after the last
}

}  // namespace
