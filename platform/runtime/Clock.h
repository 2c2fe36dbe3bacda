#pragma once
// The system's clock: monotonic milliseconds since the process started.
// Tests replace the source to drive frame loops and timers deterministically.
#include <functional>

namespace runtime::Clock {

// Milliseconds since start, as a double (sub-millisecond precision).
double nowMs();
// Whole milliseconds since start, as the display layer's 32-bit timer reads it.
int timerMs();
// Replaces the time source (a function returning milliseconds); an empty
// function restores the real clock.
void setSource(std::function<double()> source);

// A manual clock for tests: install() makes it the source; advance() moves it.
class Manual {
public:
    explicit Manual(double startMs = 0) : now_(startMs) {}
    ~Manual();
    void install();
    void advance(double ms) { now_ += ms; }
    void set(double ms) { now_ = ms; }
    double now() const { return now_; }

private:
    double now_;
    bool installed_ = false;
};

}  // namespace runtime::Clock
