/*
 * Holds the asset defaults and resolves sound ids before asking the asset library.
 */
#include "orb/system/OrbAssets.h"

#include "stagekit/media/Sound.h"
#include "stagekit/utils/Assets.h"

namespace orb::system {

std::string OrbAssets::defaultSoundExtension = "ogg";
std::string OrbAssets::FONT_DEFAULT = "Nokia Cellphone FC Small";
std::string OrbAssets::FONT_DEBUGGER = "Monsterrat";

std::string OrbAssets::soundId(const std::string& id) {
    // The suffix check is case-sensitive: "jump" becomes "jump.ogg", "jump.wav" stays, and
    // "JUMP.WAV" becomes "JUMP.WAV.ogg".
    for (const char* ext : {".mp3", ".ogg", ".wav"}) {
        const std::string e = ext;
        if (id.size() >= e.size() && id.compare(id.size() - e.size(), e.size(), e) == 0) return id;
    }
    return id + "." + defaultSoundExtension;
}

std::shared_ptr<stagekit::media::Sound> OrbAssets::getSound(const std::string& id) {
    return stagekit::utils::Assets::getSound(soundId(id), true);
}

}  // namespace orb::system
