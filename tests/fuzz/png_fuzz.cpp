// The PNG decoder on any bytes: an image whose pixel count matches its size,
// or false with a reason.
#include "FuzzInput.h"
#include "native/image/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace Png = native::image::Png;
    Png::Decoded image;
    std::string error;
    if (Png::decode({data, size}, image, error)) {
        orbfuzz::require(image.width > 0 && image.height > 0, "a decoded image has a size");
        orbfuzz::require(image.pixels.size() == std::size_t(image.width) * std::size_t(image.height),
                         "one pixel per point");
        orbfuzz::require(
            std::uint64_t(image.width) * std::uint64_t(image.height) * 4 <= Png::kMaxDecodedBytes,
            "within the decoded size limit");
    } else {
        orbfuzz::require(!error.empty(), "a failure has a reason");
    }
    return 0;
}
