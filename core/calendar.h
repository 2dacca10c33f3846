// Days of the calendar in UTC, as the number YYYYMMDD (20261218 for
// 2026-12-18), from 1970-01-01 to 9999-12-31: what a day's cities and the
// files that name days share.
#pragma once
#include <cstdint>
#include <string>

int DayOf(int64_t seconds);  // the UTC date of a moment, held to 1970 .. 9999
// "2026-12-18" into 20261218; false for anything that is not a real date
// from 1970-01-01 to 9999-12-31.
bool ParseDay(const std::string& text, int& day);
std::string DayText(int day);  // "2026-12-18"
