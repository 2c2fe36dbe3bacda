/*
 * Sends trace lines through a process-wide hook that writes each line to standard error and
 * flushes it. Each front end copies the hook once, at construction, so replacing the hook later
 * does not change a front end that already exists.
 */
#include "orb/system/frontEnds/LogFrontEnd.h"

#include <cstdio>

namespace orb::system::frontEnds {

namespace {
void traceToStderr(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}
}  // namespace

LogFrontEnd::TraceFunction& LogFrontEnd::traceHook() {
    static auto* hook = new TraceFunction(&traceToStderr);
    return *hook;
}

void LogFrontEnd::construct() { _standardTraceFunction = traceHook(); }

void LogFrontEnd::trace(const std::string& text) const {
    // A front end whose captured function is empty drops the line.
    if (_standardTraceFunction) _standardTraceFunction(text);
}

}  // namespace orb::system::frontEnds
