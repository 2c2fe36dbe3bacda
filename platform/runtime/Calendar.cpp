/*
 * Turns millisecond timestamps since 1970 into "date time" text, either in the process's local
 * zone through localtime_r or in UTC through the chrono calendar. It also reads the wall clock for
 * nowMs and for daysAgo, which steps back from now.
 */
#include "runtime/Calendar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace runtime::Calendar {

double nowMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::string format(double ms) {
    // floor rounds toward the past, so -500 ms falls in the last second before 1970 rather than on
    // 1970-01-01 00:00:00.
    std::time_t t = static_cast<std::time_t>(std::floor(ms / 1000.0));
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string formatUtc(double ms) {
    using namespace std::chrono;
    // NaN and infinities print as the epoch, 1970-01-01 00:00:00.
    if (!std::isfinite(ms)) ms = 0;
    // Far beyond any clock reading: kept inside the calendar's years (about 31,000).
    ms = std::clamp(ms, -1e15, 1e15);
    // Whole seconds toward the past, so 09:05:07.9 stays 09:05:07 (also before 1970).
    const sys_seconds t{seconds(static_cast<long long>(std::floor(ms / 1000.0)))};
    const sys_days day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{t - day};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buf;
}

// A day is always 86,400,000 ms here, so days = 1.5 goes back 129,600,000 ms from now.
std::string daysAgo(double days) { return format(nowMs() - days * 86400000.0); }

}  // namespace runtime::Calendar
