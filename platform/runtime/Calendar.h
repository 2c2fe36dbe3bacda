#pragma once
#include <string>

namespace runtime::Calendar {

// The local time `days` days before now, as "YYYY-MM-DD HH:MM:SS".
std::string daysAgo(double days);
// A time in milliseconds since 1970, as "YYYY-MM-DD HH:MM:SS" in local time.
std::string format(double msSince1970);
// A time in milliseconds since 1970 as the UTC date and time
// "Y-MM-DD HH:MM:SS": the year in decimal as it is (no zeros added), every
// other field two digits; the fraction of the second is dropped, not rounded.
std::string formatUtc(double msSince1970);
// Milliseconds since 1970 now (wall clock).
double nowMs();

}  // namespace runtime::Calendar
