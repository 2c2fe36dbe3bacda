// The JSON reader and writer on any text: a value whose written form reads
// back to the same written form, or a runtime::Exception ("JSON: ...").
#include "FuzzInput.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace Json = runtime::Json;
    runtime::Dynamic value;
    try {
        value = Json::parse(orbfuzz::text(data, size));
    } catch (const runtime::Exception& e) {
        orbfuzz::require(e.text().rfind("JSON: ", 0) == 0, "errors start with JSON:");
        return 0;
    }
    std::string written = Json::stringify(value);
    std::string again = Json::stringify(Json::parse(written));
    orbfuzz::require(written == again, "what is written reads back the same");
    return 0;
}
