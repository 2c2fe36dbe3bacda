/*
 * Serves bitmaps, sounds and fonts by asset id on top of the hostkit asset registry, keeping one
 * lazily created store of display-layer objects per id beside the registry's own cache. Each
 * getter first looks in its map when caching is on for the call and globally enabled, otherwise
 * asks the registry, converts the result into a stagekit object and stores it only while caching.
 * The Cache methods remove entries from both this store and the registry's cache, so a later get
 * rebuilds from the registry. The first call to store() also subscribes to the registry's
 * onChange, which is then re-raised as a CHANGE event on the one shared dispatcher.
 */
#include "stagekit/utils/Assets.h"

#include <exception>
#include <iostream>
#include <iterator>
#include <map>
#include <set>

#include "hostkit/graphics/Image.h"
#include "hostkit/utils/AssetCache.h"
#include "hostkit/utils/Assets.h"
#include "hostkit/utils/Bytes.h"
#include "runtime/Exception.h"
#include "runtime/Shown.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/media/Sound.h"
#include "stagekit/text/Font.h"

namespace stagekit::utils {

namespace HA = hostkit::utils;

// Global switch read by all three getters; when false nothing is read from or written to the maps,
// whatever useCache says.
Assets::Cache Assets::cache;

namespace {

// Never destroyed: assets may be asked for during static destruction.
struct Store {
    // Keyed by asset id; an entry exists only if a get ran with caching on and removal or clear
    // has not dropped it since.
    std::map<std::string, std::shared_ptr<display::BitmapData>> bitmaps;
    std::map<std::string, std::shared_ptr<media::Sound>> sounds;
    std::map<std::string, std::shared_ptr<text::Font>> fonts;
    // Sound ids whose data did not decode, each reported once.
    std::set<std::string> undecodable;
    // Created with the store, so listeners added before the first registry change are already in
    // place when it fires.
    std::shared_ptr<events::EventDispatcher> dispatcher = std::make_shared<events::EventDispatcher>();
    // Guards the onChange registration so it is added once, however many times store() runs.
    bool hooked = false;
};

// The store lives behind a function-local pointer; the first call creates it and registers the
// registry callback, later calls just return it.
Store& store() {
    static auto* s = new Store();
    if (!s->hooked) {
        s->hooked = true;
        // The callback calls store() again instead of capturing the pointer; by then hooked is
        // true, so that call only returns the same object and dispatches one CHANGE event.
        HA::Assets::onChange.add([] {
            events::Event e(events::Event::CHANGE);
            store().dispatcher->dispatchEvent(e);
        });
    }
    return *s;
}

// Builds an empty 0x0 bitmap, then hands it the image's width, height, pixels and transparency
// through takeOver.
std::shared_ptr<display::BitmapData> bitmapOf(const hostkit::graphics::Image& image) {
    auto bd = std::make_shared<display::BitmapData>(0, 0, image.get_transparent());
    bd->takeOver(image.get_width(), image.get_height(), image.pixels(), image.get_transparent());
    return bd;
}

// Decodes a sound asset's data. Data that does not decode (a wrong header, a
// corrupt chunk, a cut file) gives an empty sound, which plays nothing: one
// bad file must not end the game. The decoder's reason is written once per id.
std::shared_ptr<media::Sound> decodeSound(Store& s, const hostkit::utils::Bytes& bytes,
                                          const std::string& id) {
    std::string reason;
    try {
        return media::Sound::fromBytes(bytes.span(), id);
    } catch (const runtime::Exception& e) {
        reason = e.text();
    } catch (const std::exception& e) {
        reason = e.what();
    }
    // insert().second is true only when the id was not yet in the set, so a second failed decode
    // of the same id prints nothing; removeSound and clear erase the id, and a later failure is
    // printed again.
    if (s.undecodable.insert(id).second)
        std::cerr << runtime::shownLine("Assets: sound \"" + runtime::shown(id) +
                                        "\" plays as silence: " + reason)
                  << std::endl;
    return media::Sound::create();
}

// Removes every key that begins with prefix: compare over prefix.size() characters equals zero for
// "img/a" with prefix "img/" but not for "imgs". An empty prefix matches every key; erase's
// returned iterator keeps the loop valid.
template <class Map>
void eraseByPrefix(Map& m, const std::string& prefix) {
    for (auto it = m.begin(); it != m.end();) {
        if (it->first.compare(0, prefix.size(), prefix) == 0)
            it = m.erase(it);
        else
            ++it;
    }
}

}  // namespace

bool Assets::exists(const std::string& id, std::optional<AssetType> type) {
    return HA::Assets::exists(id, type);
}

bool Assets::exists(const std::string& id, const std::string& typeName) {
    auto t = HA::parseAssetType(typeName);
    return t && HA::Assets::exists(id, t);
}

std::shared_ptr<display::BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    auto& s = store();
    // The same flag goes to the registry call below, so with caching off neither layer keeps the
    // loaded image.
    bool caching = useCache && cache.enabled;
    if (caching) {
        auto it = s.bitmaps.find(id);
        // A cached bitmap that has been disposed is skipped; the code below loads a new one and
        // overwrites the map entry with it.
        if (it != s.bitmaps.end() && !it->second->isDisposed()) return it->second;
    }
    // Ids that are unknown or not images give null before the registry is asked for data.
    if (!HA::Assets::exists(id, HA::AssetType::IMAGE)) return nullptr;
    auto image = HA::Assets::getImage(id, caching);
    if (!image) return nullptr;
    auto bd = bitmapOf(*image);
    if (caching) s.bitmaps[id] = bd;
    return bd;
}

std::shared_ptr<media::Sound> Assets::getSound(const std::string& id, bool useCache) {
    auto& s = store();
    bool caching = useCache && cache.enabled;
    if (caching) {
        auto it = s.sounds.find(id);
        if (it != s.sounds.end()) return it->second;
    }
    // Music ids are served through the same path as sounds.
    if (!HA::Assets::exists(id, HA::AssetType::SOUND) && !HA::Assets::exists(id, HA::AssetType::MUSIC))
        return nullptr;
    auto bytes = HA::Assets::getAudioBytes(id, caching);
    if (!bytes) return nullptr;
    auto sound = decodeSound(s, *bytes, id);
    // The empty sound from a failed decode is cached like any other, so that id is not decoded
    // again until it is removed from the cache.
    if (caching) s.sounds[id] = sound;
    return sound;
}

std::shared_ptr<text::Font> Assets::getFont(const std::string& id, bool useCache) {
    auto& s = store();
    bool caching = useCache && cache.enabled;
    if (caching) {
        auto it = s.fonts.find(id);
        if (it != s.fonts.end()) return it->second;
    }
    if (!HA::Assets::exists(id, HA::AssetType::FONT)) return nullptr;
    auto obj = HA::Assets::getFont(id, caching);
    // The registry hands back a general object; anything that is not a hostkit Font gives null.
    auto* hf = dynamic_cast<hostkit::text::Font*>(obj.get());
    if (!hf) return nullptr;
    auto font = text::Font::create();
    font->fromHostkitFont(*hf);
    if (caching) s.fonts[id] = font;
    return font;
}

std::optional<std::string> Assets::getText(const std::string& id) { return HA::Assets::getText(id); }

std::shared_ptr<hostkit::utils::Bytes> Assets::getBytes(const std::string& id) {
    return HA::Assets::getBytes(id);
}

// Looks only at this layer's map, and counts a disposed bitmap that is still stored.
bool Assets::Cache::hasBitmapData(const std::string& id) const { return store().bitmaps.count(id) != 0; }

void Assets::Cache::removeBitmapData(const std::string& id) {
    store().bitmaps.erase(id);
    HA::Assets::cache.removeBitmapData(id);
}

void Assets::Cache::removeSound(const std::string& id) {
    store().sounds.erase(id);
    // Dropping the id from undecodable lets a fresh decode failure be reported again.
    store().undecodable.erase(id);
    HA::Assets::cache.removeBytes(id);
}

void Assets::Cache::removeFont(const std::string& id) {
    store().fonts.erase(id);
    HA::Assets::cache.removeFont(id);
}

void Assets::Cache::clear(const std::string& prefix) {
    auto& s = store();
    eraseByPrefix(s.bitmaps, prefix);
    eraseByPrefix(s.sounds, prefix);
    eraseByPrefix(s.fonts, prefix);
    // Same prefix test as eraseByPrefix; std::next advances past ids that are kept.
    for (auto it = s.undecodable.begin(); it != s.undecodable.end();)
        it = it->compare(0, prefix.size(), prefix) == 0 ? s.undecodable.erase(it) : std::next(it);
    HA::Assets::cache.clear(prefix);
}

// Goes through store() so that even a listener-only user installs the registry hook.
events::EventDispatcher& Assets::dispatcher() { return *store().dispatcher; }

void Assets::addEventListener(const std::string& type, const events::EventDispatcher::Listener& listener) {
    dispatcher().addEventListener(type, listener);
}

void Assets::removeEventListener(const std::string& type, const events::EventDispatcher::Listener& listener) {
    dispatcher().removeEventListener(type, listener);
}

bool Assets::hasEventListener(const std::string& type) { return dispatcher().hasEventListener(type); }

}  // namespace stagekit::utils
