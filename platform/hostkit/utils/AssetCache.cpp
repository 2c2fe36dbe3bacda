/*
 * Keeps three maps from asset id to a decoded image, font object or bytes; setters ignore null, so
 * a get returns null only for an id never stored or since removed. clear removes by id prefix
 * across all three maps, and removeImage also reaches into the asset library that owns the id so a
 * preloaded copy goes too.
 */
#include "hostkit/utils/AssetCache.h"

#include "hostkit/graphics/Image.h"
#include "hostkit/utils/AssetLibrary.h"
#include "hostkit/utils/Assets.h"
#include "hostkit/utils/Bytes.h"

namespace hostkit::utils {

namespace {
// erase returns the next iterator, which keeps the loop valid; an empty prefix matches every key.
template <class M>
void erasePrefix(M& m, const std::string& prefix) {
    for (auto it = m.begin(); it != m.end();) {
        if (it->first.compare(0, prefix.size(), prefix) == 0) {
            it = m.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

std::shared_ptr<graphics::Image> AssetCache::getImage(const std::string& id) const {
    auto it = images_.find(id);
    return it == images_.end() ? nullptr : it->second;
}

void AssetCache::setImage(const std::string& id, std::shared_ptr<graphics::Image> image) {
    if (image) images_[id] = std::move(image);
}

void AssetCache::removeImage(const std::string& id) {
    images_.erase(id);
    std::string local = id;
    // "ui:logo" looks up library "ui" and drops "logo" there; when no library has the part before
    // the first colon, the whole id is looked up in the "default" library.
    auto colon = id.find(':');
    std::shared_ptr<AssetLibrary> lib;
    if (colon != std::string::npos) lib = Assets::getLibrary(id.substr(0, colon));
    if (lib) {
        local = id.substr(colon + 1);
    } else {
        lib = Assets::getLibrary("default");
    }
    // Dropping only when the library has an image under that name lets keys that were never assets
    // pass through without effect.
    if (lib && lib->exists(local, AssetType::IMAGE)) lib->drop(local);
}

std::shared_ptr<runtime::Object> AssetCache::getFont(const std::string& id) const {
    auto it = fonts_.find(id);
    return it == fonts_.end() ? nullptr : it->second;
}

void AssetCache::setFont(const std::string& id, std::shared_ptr<runtime::Object> font) {
    if (font) fonts_[id] = std::move(font);
}

std::shared_ptr<Bytes> AssetCache::getBytes(const std::string& id) const {
    auto it = bytes_.find(id);
    return it == bytes_.end() ? nullptr : it->second;
}

void AssetCache::setBytes(const std::string& id, std::shared_ptr<Bytes> bytes) {
    if (bytes) bytes_[id] = std::move(bytes);
}

void AssetCache::clear(const std::string& prefix) {
    erasePrefix(images_, prefix);
    erasePrefix(fonts_, prefix);
    erasePrefix(bytes_, prefix);
}

}  // namespace hostkit::utils
