/*
 * Gives monotonic milliseconds from this file's start-up unless a replacement source is installed.
 * Manual installs a lambda reading its own field and clears the source when destroyed, so it must
 * outlive every reading.
 */
#include "runtime/Clock.h"

#include <chrono>

#include "runtime/Int.h"

namespace runtime::Clock {

namespace {
using Steady = std::chrono::steady_clock;
const Steady::time_point start = Steady::now();
std::function<double()>& source() {
    static std::function<double()>* s = new std::function<double()>();
    return *s;
}
}  // namespace

double nowMs() {
    if (auto& s = source()) return s();
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

int timerMs() { return toInt(nowMs()); }

void setSource(std::function<double()> s) { source() = std::move(s); }

Manual::~Manual() {
    if (installed_) setSource({});
}

void Manual::install() {
    installed_ = true;
    setSource([this] { return now_; });
}

}  // namespace runtime::Clock
