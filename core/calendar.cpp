#include "core/calendar.h"

#include <cstdio>

namespace {

// Days since 1970-01-01 of a civil date, and back (the proleptic Gregorian
// calendar, in whole eras of 400 years so that no library's time zone or
// range of time_t comes into it).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

}  // namespace

int DayOf(int64_t seconds) {
  int64_t days = seconds / 86400;
  if (seconds % 86400 < 0) days--;  // before 1970: the day it falls in, not the next
  int64_t y;
  int m, d;
  CivilFromDays(days, y, m, d);
  if (y < 1970) return 19700101;  // a clock that wrong plays the first day
  if (y > 9999) return 99991231;
  return static_cast<int>(y * 10000 + m * 100 + d);
}

bool ParseDay(const std::string& text, int& day) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i = 0; i < text.size(); i++)
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  const int y = std::stoi(text.substr(0, 4)), m = std::stoi(text.substr(5, 2)), d = std::stoi(text.substr(8, 2));
  if (y < 1970 || m < 1 || m > 12 || d < 1) return false;
  // A real date: the day after it is in the next month.
  const int64_t days = DaysFromCivil(y, m, d);
  int64_t yy;
  int mm, dd;
  CivilFromDays(days, yy, mm, dd);
  if (yy != y || mm != m || dd != d) return false;
  day = y * 10000 + m * 100 + d;
  return true;
}

std::string DayText(int day) {
  char text[16];
  snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000 % 10000, day / 100 % 100, day % 100);
  return text;
}
