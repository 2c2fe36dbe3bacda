/*
 * Keeps the graphic cache, a sorted map from text key to graphic that the graphics' constructors
 * read through get and write through store. add sends each kind of asset source to the matching
 * OrbGraphic constructor, while generateKey and getUniqueKey make free keys. Every removal goes
 * through removeEntry, which drops the key from this map and from the display layer's asset cache
 * before destroying the graphic. clearCache and reset copy the keys first because removeEntry
 * erases from the map they walk.
 */
#include "orb/system/frontEnds/BitmapFrontEnd.h"

#include <vector>

#include "stagekit/display/BitmapData.h"
#include "stagekit/utils/Assets.h"

namespace orb::system::frontEnds {

using graphics::OrbGraphic;
using stagekit::utils::Assets;

void BitmapFrontEnd::construct() {
    _lastUniqueKeyIndex = 0;
    // With no map yet, reset only creates an empty one.
    reset();
}

BitmapFrontEnd::GraphicRef BitmapFrontEnd::get(const std::string& key) const {
    if (!_cache) return nullptr;
    auto it = _cache->find(key);
    return it == _cache->end() ? nullptr : it->second;
}

void BitmapFrontEnd::store(const GraphicRef& graphic) {
    if (!_cache) _cache = std::make_unique<std::map<std::string, GraphicRef, std::less<>>>();
    // A graphic without a key is dropped without notice; a graphic already stored under the same
    // key is replaced but not destroyed.
    if (graphic && graphic->key) (*_cache)[*graphic->key] = graphic;
}

BitmapFrontEnd::GraphicRef BitmapFrontEnd::add(const graphics::OrbGraphicAsset& source, bool unique,
                                               std::optional<std::string> key) {
    if (auto g = std::get_if<GraphicRef>(&source.value)) return OrbGraphic::fromGraphic(*g, unique, key);
    if (auto b = std::get_if<BitmapRef>(&source.value)) {
        // A null bitmap gives null without any constructor being called.
        return *b ? OrbGraphic::fromBitmapData(*b, unique, key, true) : nullptr;
    }
    if (auto s = std::get_if<std::string>(&source.value))
        return OrbGraphic::fromAssetKey(*s, unique, key, true);
    return nullptr;
}

BitmapFrontEnd::GraphicRef BitmapFrontEnd::create(int width, int height, int color, bool unique,
                                                  std::optional<std::string> key) {
    return OrbGraphic::fromRectangle(width, height, color, unique, std::move(key));
}

std::optional<std::string> BitmapFrontEnd::findKeyForBitmap(const BitmapRef& bitmap) const {
    if (!_cache || !bitmap) return std::nullopt;
    for (const auto& [k, g] : *_cache)
        if (g && g->bitmap == bitmap) return k;
    return std::nullopt;
}

std::string BitmapFrontEnd::generateKey(const std::optional<std::string>& systemKey,
                                        const std::optional<std::string>& userKey, bool unique) {
    // The user key wins over the system key. For example, system "a" with no user key gives "a"
    // when not unique; when unique it gives "a" if that key is free, otherwise "a" followed by a
    // number.
    const std::optional<std::string>& key = userKey ? userKey : systemKey;
    if (unique || !key) return getUniqueKey(key);
    return *key;
}

std::string BitmapFrontEnd::getUniqueKey(const std::optional<std::string>& base) {
    const std::string b = base ? *base : "pixels";
    if (!checkCache(b)) return b;
    // Numbering goes on from the shared counter: with the counter at 3 and "pixels" taken, the
    // first try is "pixels4", even when "pixels1" is free.
    int i = _lastUniqueKeyIndex;
    std::string candidate;
    do {
        ++i;
        candidate = b + std::to_string(i);
    } while (checkCache(candidate));
    _lastUniqueKeyIndex = i;
    return candidate;
}

void BitmapFrontEnd::removeEntry(const std::optional<std::string>& key, const GraphicRef& graphic) {
    // Holds the graphic while it is destroyed, after the map let it go.
    const GraphicRef keep = graphic;
    if (key) {
        Assets::cache.removeBitmapData(*key);
        // A key that another graphic took over since stays with that graphic.
        if (_cache) {
            auto it = _cache->find(*key);
            // Erases only when the map still holds this same graphic under the key, or when no
            // graphic was given.
            if (it != _cache->end() && (!keep || it->second == keep)) _cache->erase(it);
        }
    }
    // The graphic is destroyed even when its key was missing or now belongs to another graphic.
    if (keep) keep->destroy();
}

void BitmapFrontEnd::remove(const GraphicRef& graphic) {
    if (!graphic) return;
    removeEntry(graphic->key, graphic);
}

void BitmapFrontEnd::removeByKey(const std::optional<std::string>& key) {
    if (!key) return;
    removeEntry(key, get(*key));
}

void BitmapFrontEnd::removeIfNoUse(const GraphicRef& graphic) {
    if (graphic && graphic->get_useCount() == 0 && !graphic->persist) remove(graphic);
}

void BitmapFrontEnd::clearCache() {
    if (!_cache) {
        _cache = std::make_unique<std::map<std::string, GraphicRef, std::less<>>>();
        return;
    }
    std::vector<std::string> keys;
    keys.reserve(_cache->size());
    for (const auto& [k, g] : *_cache) keys.push_back(k);
    for (const auto& k : keys) {
        // Each key is looked up again, so an entry that is already gone gives null and is skipped.
        auto g = get(k);
        // Keeps persistent graphics and any with a use count of 1 or more.
        if (!g || g->persist || g->get_useCount() >= 1) continue;
        removeEntry(k, g);
    }
}

void BitmapFrontEnd::reset() {
    if (!_cache) {
        _cache = std::make_unique<std::map<std::string, GraphicRef, std::less<>>>();
        return;
    }
    std::vector<std::string> keys;
    keys.reserve(_cache->size());
    for (const auto& [k, g] : *_cache) keys.push_back(k);
    // Unlike clearCache, this also removes persistent graphics and graphics in use.
    for (const auto& k : keys) removeEntry(k, get(k));
}

void BitmapFrontEnd::onAssetsReload() {
    if (!_cache) return;
    std::vector<GraphicRef> graphics;
    // Only graphics that came from an asset key or asset class are gathered, and the walk over the
    // map ends before any of them reloads.
    for (const auto& [k, g] : *_cache)
        if (g && (g->assetsKey || g->assetsClass)) graphics.push_back(g);
    for (const auto& g : graphics) g->onAssetsReload();
}

void BitmapFrontEnd::onAssetsReloadEvent(stagekit::events::Event&) { onAssetsReload(); }

void BitmapFrontEnd::onContext() {
    if (!_cache) return;
    std::vector<GraphicRef> graphics;
    for (const auto& [k, g] : *_cache)
        if (g && g->isDumped) graphics.push_back(g);
    for (const auto& g : graphics) g->onContext();
}

}  // namespace orb::system::frontEnds
