#pragma once
// The display layer's view of the asset registry (hostkit::utils::Assets):
// bitmaps, sounds, fonts, texts and bytes by asset id.
//
// getBitmapData with the cache on hands out one shared bitmap per id (the
// same object on every call); with the cache off a new bitmap each time.
// getSound and getFont cache by default the same way. An unknown id gives
// null. A sound whose data cannot be decoded is reported once on standard
// error (its id and the decoder's reason) and given as an empty sound, which
// plays nothing. cache.removeBitmapData(id) drops the display layer's bitmap and the
// registry's image of that id (harmless for ids never cached). "change" is
// raised (on the dispatcher below) whenever the registry's libraries change.
#include <memory>
#include <optional>
#include <string>

#include "hostkit/utils/AssetType.h"
#include "stagekit/events/EventDispatcher.h"

namespace hostkit::utils {
class Bytes;
}
namespace stagekit::display {
class BitmapData;
}
namespace stagekit::media {
class Sound;
}
namespace stagekit::text {
class Font;
}

namespace stagekit::utils {

class Assets {
public:
    using AssetType = hostkit::utils::AssetType;

    // With no type: an asset of any kind. With a kind name ("SOUND",
    // "MUSIC", "IMAGE", ...); an unknown kind name gives false.
    static bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt);
    static bool exists(const std::string& id, const std::string& typeName);

    static std::shared_ptr<display::BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    static std::shared_ptr<media::Sound> getSound(const std::string& id, bool useCache = true);
    static std::shared_ptr<media::Sound> getMusic(const std::string& id, bool useCache = true) {
        return getSound(id, useCache);
    }
    static std::shared_ptr<text::Font> getFont(const std::string& id, bool useCache = true);
    static std::optional<std::string> getText(const std::string& id);
    static std::shared_ptr<hostkit::utils::Bytes> getBytes(const std::string& id);

    class Cache {
    public:
        bool enabled = true;
        bool hasBitmapData(const std::string& id) const;
        void removeBitmapData(const std::string& id);
        void removeSound(const std::string& id);
        void removeFont(const std::string& id);
        // Everything whose id starts with the prefix ("" = all).
        void clear(const std::string& prefix = "");
    };
    static Cache cache;

    // "change" listeners.
    static void addEventListener(const std::string& type, const events::EventDispatcher::Listener& listener);
    static void removeEventListener(const std::string& type,
                                    const events::EventDispatcher::Listener& listener);
    static bool hasEventListener(const std::string& type);
    static events::EventDispatcher& dispatcher();
};

}  // namespace stagekit::utils
