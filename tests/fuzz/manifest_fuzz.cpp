// The asset manifest reader on any text: a manifest or a runtime::Exception
// naming the source.
#include "FuzzInput.h"
#include "hostkit/utils/AssetManifest.h"
#include "runtime/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        hostkit::utils::AssetManifest::parse(orbfuzz::text(data, size), "fuzz/manifest.json");
    } catch (const runtime::Exception& e) {
        orbfuzz::require(e.text().rfind("fuzz/manifest.json: ", 0) == 0, "errors name the manifest");
    }
    return 0;
}
