// The command line (one argument a line) applied to the program's window
// attribute record, and the integer parse, on any text: the record keeps its
// shape and nothing escapes but runtime::Exception.
#include <iostream>

#include "FuzzInput.h"
#include "hostkit/system/System.h"
#include "runtime/Dynamic.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using hostkit::system::System;
    using runtime::Dynamic;
    // The lines about bad window options would flood the run's output.
    static const bool quiet = (std::cerr.rdbuf(nullptr), true);
    (void)quiet;
    std::vector<std::string> args = orbfuzz::split(orbfuzz::text(data, size), '\n', 64);
    auto record = [] {
        Dynamic context =
            Dynamic::record({{"antialiasing", 0}, {"depth", true}, {"hardware", true}, {"vsync", true}});
        Dynamic attributes = Dynamic::record({{"fullscreen", false},
                                              {"height", 480},
                                              {"parameters", Dynamic::record()},
                                              {"resizable", true},
                                              {"title", "Fuzz"},
                                              {"width", 854}});
        attributes.asRecord().set("context", context);
        return attributes;
    };
    Dynamic attributes = record();
    // The same again for a program that names its settings, whose record
    // must come out the same.
    Dynamic named = record();
    try {
        System::__parseArguments(attributes, args);
        orbfuzz::require(attributes.isRecord(), "still a record");
        orbfuzz::require(attributes["parameters"].isRecord(), "parameters stay a record");
        System::__parseArguments(named, args, {"scoreHost", "caFile"});
        orbfuzz::require(runtime::Json::stringify(named) == runtime::Json::stringify(attributes),
                         "the settings list changes only what is written");
    } catch (const runtime::Exception& e) {
        orbfuzz::require(!e.text().empty(), "errors have a text");
    }
    for (const std::string& a : args) {
        Dynamic n = System::parseInt(a);
        orbfuzz::require(n.isNull() || n.isInt(), "an int or null");
    }
    return 0;
}
