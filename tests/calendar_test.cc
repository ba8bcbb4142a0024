#include "calendar.h"

#include <gtest/gtest.h>

namespace {

// Every day of DOS's dates, against a calendar counted day by day from
// 1970-01-01 with the Gregorian leap years.
TEST(CalendarTest, EveryDayOfDosYearsIsTheCalendarsCountedDayByDay) {
  const int month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  unsigned long counted = 0;
  for (int year = 1970; year <= 2099; ++year) {
    bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    for (int month = 1; month <= 12; ++month) {
      int days = month_days[month - 1] + (month == 2 && leap ? 1 : 0);
      for (int day = 1; day <= days; ++day, ++counted)
        ASSERT_EQ(days_since_1970(year, month, day), counted)
            << year << "-" << month << "-" << day;
    }
  }
}

TEST(CalendarTest, CountsTheDaysOfDosYears) {
  EXPECT_EQ(days_since_1970(1970, 1, 1), 0u);
  EXPECT_EQ(days_since_1970(1980, 1, 1), 3652u);
  EXPECT_EQ(days_since_1970(2000, 3, 1), 11017u);
  EXPECT_EQ(days_since_1970(2099, 12, 31), 47481u);
}

}  // namespace
