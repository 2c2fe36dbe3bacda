#pragma once
// The asset registry's cache of decoded assets, by asset id (as asked, with
// any "library:" prefix). Removing an id that is not cached is harmless.
#include <map>
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace hostkit::graphics {
class Image;
}

namespace hostkit::utils {

class Bytes;

class AssetCache {
public:
    bool enabled = true;

    std::shared_ptr<graphics::Image> getImage(const std::string& id) const;
    void setImage(const std::string& id, std::shared_ptr<graphics::Image> image);
    bool hasImage(const std::string& id) const { return images_.count(id) != 0; }
    // Drops the cached image of that id, and the image a library preloaded
    // under it, so the next request decodes it anew.
    void removeImage(const std::string& id);
    // The display layer's name for the same: its bitmap cache calls this for
    // every key it drops (also keys that were never assets).
    void removeBitmapData(const std::string& id) { removeImage(id); }

    std::shared_ptr<runtime::Object> getFont(const std::string& id) const;
    void setFont(const std::string& id, std::shared_ptr<runtime::Object> font);
    void removeFont(const std::string& id) { fonts_.erase(id); }

    std::shared_ptr<Bytes> getBytes(const std::string& id) const;
    void setBytes(const std::string& id, std::shared_ptr<Bytes> bytes);
    void removeBytes(const std::string& id) { bytes_.erase(id); }

    // Drops every cached asset whose id starts with the prefix ("" = all).
    void clear(const std::string& prefix = "");

private:
    std::map<std::string, std::shared_ptr<graphics::Image>> images_;
    std::map<std::string, std::shared_ptr<runtime::Object>> fonts_;
    std::map<std::string, std::shared_ptr<Bytes>> bytes_;
};

}  // namespace hostkit::utils
