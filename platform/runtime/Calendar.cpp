#include "runtime/Calendar.h"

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
    std::time_t t = static_cast<std::time_t>(std::floor(ms / 1000.0));
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string daysAgo(double days) { return format(nowMs() - days * 86400000.0); }

}  // namespace runtime::Calendar
