#include "calendar.h"

unsigned long days_since_1970(int year, int month, int day_of_month) {
  static const int before_month[12] = {0,   31,  59,  90,  120, 151,
                                       181, 212, 243, 273, 304, 334};
  // Every fourth year is a leap year from 1972 to 2096.
  unsigned long days = (year - 1970) * 365UL + (year - 1969) / 4 +
                       before_month[month - 1] + (day_of_month - 1);
  if (month > 2 && year % 4 == 0)
    ++days;
  return days;
}
