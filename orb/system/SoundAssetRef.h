#pragma once
// What the sound operations accept as their asset: loaded sound data, a sound
// class (a registered class whose instance made with no arguments is sound
// data), or the id of a sound in the asset library. Empty when none is given.
#include <memory>
#include <optional>
#include <string>

namespace runtime {
class Type;
}
namespace stagekit::media {
class Sound;
}

namespace orb::system {

struct SoundAssetRef {
    SoundAssetRef() = default;
    SoundAssetRef(std::nullptr_t) {}
    SoundAssetRef(std::shared_ptr<stagekit::media::Sound> s) : sound(std::move(s)) {}
    SoundAssetRef(const runtime::Type* cls) : soundClass(cls) {}
    SoundAssetRef(std::string assetId) : id(std::move(assetId)) {}
    SoundAssetRef(const char* assetId) {
        if (assetId) id = assetId;
    }

    bool isNull() const { return !sound && !soundClass && !id; }

    std::shared_ptr<stagekit::media::Sound> sound;
    const runtime::Type* soundClass = nullptr;
    std::optional<std::string> id;
};

}  // namespace orb::system
