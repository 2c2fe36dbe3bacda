#include "orb/system/frontEnds/BitmapFrontEnd.h"

#include <vector>

#include "orb/graphics/OrbGraphic.h"

namespace orb::system::frontEnds {

BitmapFrontEnd::GraphicRef BitmapFrontEnd::get(const std::string& key) const {
    auto it = _cache.find(key);
    return it == _cache.end() ? nullptr : it->second;
}

void BitmapFrontEnd::store(const GraphicRef& graphic) {
    if (graphic && graphic->key) _cache[*graphic->key] = graphic;
}

std::string BitmapFrontEnd::generateKey(const std::optional<std::string>& systemKey,
                                        const std::optional<std::string>& userKey, bool unique) {
    std::optional<std::string> key = userKey ? userKey : systemKey;
    if (unique || !key) return getUniqueKey(key);
    return *key;
}

std::string BitmapFrontEnd::getUniqueKey(std::optional<std::string> base) {
    const std::string b = base ? *base : "pixels";
    if (!checkCache(b)) return b;
    int i = _lastUniqueKeyIndex;
    std::string candidate;
    do {
        ++i;
        candidate = b + std::to_string(i);
    } while (checkCache(candidate));
    _lastUniqueKeyIndex = i;
    return candidate;
}

void BitmapFrontEnd::remove(const GraphicRef& graphic) {
    if (!graphic) return;
    if (graphic->key) _cache.erase(*graphic->key);
    graphic->destroy();
}

void BitmapFrontEnd::removeIfNoUse(const GraphicRef& graphic) {
    if (graphic && graphic->useCount == 0 && !graphic->persist) remove(graphic);
}

void BitmapFrontEnd::clearCache() {
    std::vector<GraphicRef> swept;
    for (auto it = _cache.begin(); it != _cache.end();) {
        if (it->second && !it->second->persist && it->second->useCount < 1) {
            swept.push_back(it->second);
            it = _cache.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& g : swept) g->destroy();
}

void BitmapFrontEnd::reset() {
    auto all = std::move(_cache);
    _cache.clear();
    for (auto& [key, g] : all)
        if (g) g->destroy();
}

void BitmapFrontEnd::onAssetsReload() {
    for (auto& [key, g] : _cache)
        if (g && g->assetsKey) g->onAssetsReload();
}

void BitmapFrontEnd::onContext() {
    for (auto& [key, g] : _cache)
        if (g && g->isDumped) g->onContext();
}

}  // namespace orb::system::frontEnds
