/*
 * Builds Bytes buffers from owned vectors, strings, files or embedded resources, and registers the
 * class with the runtime type system so it can be made by name. Owned data is moved into owned_
 * and view_ points at it. A shared resource leaves owned_ empty and points view_ at the resource's
 * memory.
 */
#include "hostkit/utils/Bytes.h"

#include "runtime/Exception.h"
#include "runtime/File.h"
#include "runtime/Registration.h"
#include "runtime/Resources.h"
#include "runtime/Type.h"

namespace hostkit::utils {

RUNTIME_REGISTRATION(hostkit_utils_Bytes) {
    runtime::Type::define<Bytes>("hostkit.utils.Bytes").factory([] { return std::make_shared<Bytes>(); });
}

// owned_ is declared before view_, so it is filled first and view_ spans its final storage.
Bytes::Bytes(std::vector<std::uint8_t> data) : owned_(std::move(data)), view_(owned_) {}

std::shared_ptr<Bytes> Bytes::ofData(std::vector<std::uint8_t> data) {
    return std::make_shared<Bytes>(std::move(data));
}

std::shared_ptr<Bytes> Bytes::ofString(std::string_view text) {
    return ofData(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::shared_ptr<Bytes> Bytes::ofResource(std::string_view name) {
    auto b = std::make_shared<Bytes>();
    if (!b->shareResource(name)) return nullptr;
    return b;
}

std::shared_ptr<Bytes> Bytes::fromFile(const std::string& path, std::size_t maxBytes, std::string* error) {
    try {
        return ofData(runtime::File::readBytes(path, maxBytes));
    } catch (const runtime::Exception& e) {
        if (error) *error = runtime::File::reason(e.text(), path);
        return nullptr;
    }
}

bool Bytes::shareResource(std::string_view name) {
    // Clearing first means a missing resource leaves an empty buffer, not earlier data.
    owned_.clear();
    view_ = {};
    auto r = runtime::Resources::get(name);
    if (!r) return false;
    view_ = *r;
    return true;
}

}  // namespace hostkit::utils
