// The HTTP response reader on any bytes, fed in pieces of any size: it ends in
// a complete response or a NetError, and never holds more than its limits.
#include "FuzzInput.h"
#include "native/net/NetError.h"
#include "native/net/ResponseParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses how the rest arrives: in pieces of 1 to 256 bytes.
    const std::size_t step = static_cast<std::size_t>(data[0]) + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    const std::size_t maxBody = 4096, maxHead = 2048;

    native::net::ResponseParser parser(maxBody, maxHead);
    try {
        for (std::size_t i = 0; i < length && !parser.done(); i += step)
            parser.feed(bytes + i, std::min(step, length - i));
        if (!parser.done()) parser.finish();
        orbfuzz::require(parser.done() && parser.headDone(), "a finished response has its head");
        orbfuzz::require(parser.status() >= 100 && parser.status() <= 999, "status in range");
    } catch (const native::net::NetError& e) {
        orbfuzz::require(!e.text().empty(), "errors have a text");
    }
    orbfuzz::require(parser.body().size() <= maxBody, "the body stays within its limit");
    return 0;
}
