#pragma once
// The graphic cache: graphics stored under text keys, shared by everything
// that draws them, and swept at every state switch of those not in use.
// Keys are asset ids, rectangle keys ("16x16:-1") or a base followed by a
// number from one counter shared by all bases (getUniqueKey).
//
// The graphics' own static constructors (OrbGraphic::fromAssetKey and the
// others) look keys up here and store new graphics under their key; this
// front end makes the keys, finds the key of a bitmap, and removes graphics
// together with the display layer's cached copy of their bitmap.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "orb/OrbClass.h"
#include "orb/graphics/OrbGraphic.h"

namespace stagekit::display {
class BitmapData;
}
namespace stagekit::events {
class Event;
}

namespace orb::system::frontEnds {

class BitmapFrontEnd : public graphics::OrbGraphic::Cache {
    ORB_CLASS(BitmapFrontEnd, void)

    using GraphicRef = std::shared_ptr<graphics::OrbGraphic>;
    using BitmapRef = std::shared_ptr<stagekit::display::BitmapData>;

    // Starts with an empty cache.
    void construct();

    // The graphic stored under the key, or null.
    GraphicRef get(const std::string& key) const override;
    bool checkCache(const std::string& key) const { return get(key) != nullptr; }
    // Stores a graphic under its key, replacing what was there (a graphic
    // without key is not stored).
    void store(const GraphicRef& graphic) override;

    // A graphic as it is (or its unique copy), a bitmap's cached graphic, or
    // the graphic of an asset id; null for a missing asset or no source.
    GraphicRef add(const graphics::OrbGraphicAsset& source, bool unique = false,
                   std::optional<std::string> key = std::nullopt) override;
    // A graphic of width × height filled with the colour.
    GraphicRef create(int width, int height, int color, bool unique = false,
                      std::optional<std::string> key = std::nullopt);
    // The first key (in key order) whose graphic holds this very bitmap.
    std::optional<std::string> findKeyForBitmap(const BitmapRef& bitmap) const override;
    // The user key when given, else the system key; a unique key (or no key)
    // is made free with getUniqueKey.
    std::string generateKey(const std::optional<std::string>& systemKey,
                            const std::optional<std::string>& userKey, bool unique = false) override;
    // base itself when free, else base followed by the next free number of
    // the one shared counter ("pixels" when base is absent).
    std::string getUniqueKey(const std::optional<std::string>& base = std::nullopt);

    // Takes the graphic out of the cache (and its bitmap out of the display
    // layer's asset cache), then destroys it. Null does nothing.
    void remove(const GraphicRef& graphic) override;
    void removeByKey(const std::optional<std::string>& key);
    // Removes the graphic when its use count is exactly 0 and it does not persist.
    void removeIfNoUse(const GraphicRef& graphic);
    // Removes and destroys every graphic that does not persist and has a use
    // count below 1.
    void clearCache();
    // Removes and destroys every graphic, persistent ones too; the counter stays.
    void reset();
    // Reloads the pixels of every cached graphic that came from an asset.
    void onAssetsReload();
    // The listener of the asset registry's "change" event.
    void onAssetsReloadEvent(stagekit::events::Event& event);
    // Reloads every dumped graphic.
    void onContext();

    // Key lookups take any string-like key without making a string.
    std::unique_ptr<std::map<std::string, GraphicRef, std::less<>>> _cache;
    int _lastUniqueKeyIndex = 0;

private:
    // Removes one entry: the key from both caches, then destroys the graphic.
    void removeEntry(const std::optional<std::string>& key, const GraphicRef& graphic);
};

}  // namespace orb::system::frontEnds
