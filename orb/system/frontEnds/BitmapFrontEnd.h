#pragma once
// The graphic cache: graphics stored under text keys, shared by everything
// that draws them, and swept at every state switch of those not in use.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "orb/OrbClass.h"

namespace orb::graphics {
class OrbGraphic;
}

namespace orb::system::frontEnds {

class BitmapFrontEnd {
    ORB_CLASS(BitmapFrontEnd, void)

    void construct() {}
    using GraphicRef = std::shared_ptr<graphics::OrbGraphic>;

    GraphicRef get(const std::string& key) const;
    bool checkCache(const std::string& key) const { return get(key) != nullptr; }
    // Stores a graphic under its key, replacing what was there.
    void store(const GraphicRef& graphic);
    // The user key when given, else the system key; a unique key (or no key)
    // is made free with getUniqueKey.
    std::string generateKey(const std::optional<std::string>& systemKey,
                            const std::optional<std::string>& userKey, bool unique = false);
    // base itself when free, else base followed by the next free number.
    std::string getUniqueKey(std::optional<std::string> base = std::nullopt);
    // Takes the graphic out of the cache and destroys it.
    void remove(const GraphicRef& graphic);
    // Removes the graphic when nothing uses it and it does not persist.
    void removeIfNoUse(const GraphicRef& graphic);
    // Removes and destroys every graphic that does not persist and is not in use.
    void clearCache();
    // Removes and destroys every graphic.
    void reset();
    void onAssetsReload();
    void onContext();

    std::map<std::string, GraphicRef> _cache;
    int _lastUniqueKeyIndex = 0;
};

}  // namespace orb::system::frontEnds
