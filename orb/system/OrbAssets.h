#pragma once
// The engine's asset defaults: the font families of the engine's own text
// and of the debugger, and the sound lookup that gives an id without a sound
// extension the default one. Static members only.
#include <memory>
#include <string>

namespace stagekit::media {
class Sound;
}

namespace orb::system {

class OrbAssets {
public:
    OrbAssets() = delete;

    // The asset library's sound for the id (cached); an id that does not end
    // in ".mp3", ".ogg" or ".wav" gets "." and defaultSoundExtension appended.
    static std::shared_ptr<stagekit::media::Sound> getSound(const std::string& id);
    // The id getSound asks the library for.
    static std::string soundId(const std::string& id);

    static std::string defaultSoundExtension;
    static std::string FONT_DEFAULT;
    static std::string FONT_DEBUGGER;
};

}  // namespace orb::system
