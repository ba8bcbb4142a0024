#ifndef TORVEX_CALENDAR_H
#define TORVEX_CALENDAR_H

/// Returns the days from 1970-01-01 to `year`-`month`-`day`, a date within
/// 1970 to 2099.
unsigned long days_since_1970(int year, int month, int day);

#endif
