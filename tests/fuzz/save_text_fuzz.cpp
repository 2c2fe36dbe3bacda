// The save data text reader on any text: a value, or a runtime::Exception
// with a message. A value read is always written again, and what is written
// reads back to the same written form (within the reader's limits, which the
// writer keeps too).
#include "FuzzInput.h"
#include "runtime/EnumType.h"
#include "runtime/Exception.h"
#include "runtime/Serializer.h"
#include "runtime/Unserializer.h"

namespace {
const auto& colorEnum = runtime::EnumType::define("fuzz.Color", {{"RED", 0}, {"RGB", 3}, {"NAMED", 1}});
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    runtime::Dynamic value;
    try {
        value = runtime::Unserializer::run(orbfuzz::text(data, size));
    } catch (const runtime::Exception& e) {
        orbfuzz::require(!e.text().empty(), "errors have a message");
        return 0;
    }
    std::string written;
    try {
        written = runtime::Serializer::run(value);
    } catch (const runtime::Exception& e) {
        std::fprintf(stderr, "fuzz: %s\n", e.text().c_str());
        orbfuzz::require(false, "a value read can be written");
    }
    std::string again;
    try {
        again = runtime::Serializer::run(runtime::Unserializer::run(written));
    } catch (const runtime::Exception& e) {
        std::fprintf(stderr, "fuzz: %s\n", e.text().c_str());
        orbfuzz::require(false, "what is written reads back");
    }
    orbfuzz::require(written == again, "what is written reads back the same");
    return 0;
}
