#pragma once
// The log front end keeps the trace function that was in force when it was
// made; traces go to standard error through it.
#include <string>

#include "orb/OrbClass.h"
#include "runtime/Func.h"

namespace orb::system::frontEnds {

class LogFrontEnd {
    ORB_CLASS(LogFrontEnd, void)

    using TraceFunction = runtime::Func<void(const std::string&)>;

    void construct();

    // The process-wide trace hook; replaceable, standard error by default.
    static TraceFunction& traceHook();
    // Writes a line through the captured trace function.
    void trace(const std::string& text) const;

    TraceFunction _standardTraceFunction;
};

}  // namespace orb::system::frontEnds
