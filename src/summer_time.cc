#include "summer_time.h"

#include "calendar.h"

namespace {

const unsigned long day = 86400UL;

// A switch to or from summer time: on weekday `weekday` (0 is Sunday) of
// week `week` of `month` (5 is the last), at `time` seconds of the wall
// clock.
struct switch_rule {
  long month, week, weekday, time;
};

// Returns the end of the zone name at `at` (three letters or more, or
// anything between < and >), or 0 if there is none.
const char* past_name(const char* at) {
  if (*at == '<') {
    while (*at != '\0' && *at != '>')
      ++at;
    return *at == '>' ? at + 1 : 0;
  }
  const char* start = at;
  while ((*at >= 'A' && *at <= 'Z') || (*at >= 'a' && *at <= 'z'))
    ++at;
  return at - start >= 3 ? at : 0;
}

// Reads the decimal number at `at` into `value`; returns its end, or 0.  No
// field of a zone passes 9999, and a longer number would overflow.
const char* read_number(const char* at, long* value) {
  if (*at < '0' || *at > '9')
    return 0;
  for (*value = 0; *at >= '0' && *at <= '9'; ++at) {
    if (*value > 999)
      return 0;
    *value = *value * 10 + (*at - '0');
  }
  return at;
}

// Reads a time, [+|-]hh[:mm[:ss]], into `seconds`; returns its end, or 0.
const char* read_time(const char* at, long* seconds) {
  long sign = 1, part = 0;
  if (*at == '+' || *at == '-')
    sign = *at++ == '-' ? -1 : 1;
  if ((at = read_number(at, &part)) == 0)
    return 0;
  *seconds = part * 3600;
  for (long unit = 60; *at == ':' && unit > 0; unit /= 60) {
    if ((at = read_number(at + 1, &part)) == 0)
      return 0;
    *seconds += part * unit;
  }
  *seconds *= sign;
  return at;
}

// Reads a rule, Mm.w.d[/time], into `rule`; returns its end, or 0.
const char* read_rule(const char* at, switch_rule* rule) {
  if (*at != 'M' || (at = read_number(at + 1, &rule->month)) == 0 || *at != '.' ||
      (at = read_number(at + 1, &rule->week)) == 0 || *at != '.' ||
      (at = read_number(at + 1, &rule->weekday)) == 0)
    return 0;
  if (rule->month < 1 || rule->month > 12 || rule->week < 1 || rule->week > 5 ||
      rule->weekday > 6)
    return 0;
  rule->time = 7200;
  return *at == '/' ? read_time(at + 1, &rule->time) : at;
}

// Returns the wall-clock time, in seconds as if it were UTC, at which
// `rule` switches in `year`.
unsigned long switch_time(const switch_rule& rule, int year) {
  int month = static_cast<int>(rule.month);
  unsigned long first = days_since_1970(year, month, 1);
  long first_weekday = static_cast<long>((first + 4) % 7);  // 1970-01-01 was a Thursday
  unsigned long date = first + static_cast<unsigned long>(
                                   (rule.weekday - first_weekday + 7) % 7 +
                                   (rule.week - 1) * 7);
  unsigned long next_month = month == 12 ? days_since_1970(year + 1, 1, 1)
                                         : days_since_1970(year, month + 1, 1);
  if (date >= next_month)
    date -= 7;  // a fifth week that this month lacks: its last
  return date * day + static_cast<unsigned long>(rule.time);
}

}  // namespace

bool utc_of_local_time(const char* tz, unsigned long local, unsigned long* utc) {
  long west = 0, summer_west = 0;
  switch_rule starts, ends;
  const char* at = past_name(tz);
  if (at == 0 || (at = read_time(at, &west)) == 0)
    return false;
  if (*at == '\0') {
    *utc = (local + static_cast<unsigned long>(west)) & 0xFFFFFFFFUL;
    return true;
  }
  if ((at = past_name(at)) == 0)
    return false;
  summer_west = west - 3600;
  if (*at != ',' && *at != '\0' && (at = read_time(at, &summer_west)) == 0)
    return false;
  // A summer time named without its rules takes the US ones of before
  // 2007, as the DOS program always has.
  const char* rules = *at == '\0' ? ",M4.1.0,M10.5.0" : at;
  if (*rules != ',' || (at = read_rule(rules + 1, &starts)) == 0 || *at != ',' ||
      (at = read_rule(at + 1, &ends)) == 0 || *at != '\0')
    return false;
  int year = 1970 + static_cast<int>(local / day / 366);
  while (days_since_1970(year + 1, 1, 1) * day <= local)
    ++year;
  // The start is given in standard time, the end in summer time; south of
  // the equator summer time spans the new year.
  unsigned long start = switch_time(starts, year), end = switch_time(ends, year);
  bool summer = start < end ? local >= start && local < end
                            : local >= start || local < end;
  *utc = (local + static_cast<unsigned long>(summer ? summer_west : west)) & 0xFFFFFFFFUL;
  return true;
}
