#pragma once
// Engine sound on the silent output under a manual clock: a fresh sound front
// end as OrbG.sound, and an asset library "default" with a few tones:
//   "beep"  SOUND, 100 ms, mono, amplitude 0.5
//   "tune"  MUSIC, 200 ms, mono, amplitude 0.5
//   "long"  SOUND, 1000 ms, mono, amplitude 0.5
// step(ms) moves the clock, lets the device deliver completions and runs the
// front end's per-step update, as one frame of the game does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "WavBytes.h"
#include "hostkit/media/AudioDevice.h"
#include "hostkit/utils/Assets.h"
#include "orb/OrbG.h"
#include "orb/system/OrbSound.h"
#include "orb/system/OrbSoundGroup.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Clock.h"
#include "stagekit/media/Sound.h"
#include "stagekit/media/SoundChannel.h"
#include "stagekit/media/SoundTransform.h"
#include "stagekit/utils/Assets.h"
#include "tests/support/ScratchDir.h"

namespace soundtest {

namespace AudioDevice = hostkit::media::AudioDevice;
using orb::OrbG;
using orb::system::OrbSound;
using orb::system::OrbSoundGroup;
using orb::system::frontEnds::SoundFrontEnd;
using stagekit::media::Sound;

// A mono tone of the given length at 44.1 kHz.
inline std::vector<std::uint8_t> toneWav(int ms, double amplitude = 0.5,
                                         const audiotest::WavOptions& options = {}) {
    return audiotest::wav(audiotest::tone(44100 * ms / 1000, options.channels, 440, amplitude), options);
}

inline std::shared_ptr<Sound> toneSound(int ms, double amplitude = 0.5) {
    return Sound::fromBytes(toneWav(ms, amplitude), "tone");
}

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        clock.install();
        AudioDevice::select(AudioDevice::Output::Silent);
        AudioDevice::setMaxVoices(32);
        savedFront = OrbG::sound;
        OrbG::sound = SoundFrontEnd::make();
        front = OrbG::sound;

        std::filesystem::create_directories(dir);
        audiotest::writeFile((dir / "beep.wav").string(), toneWav(100));
        audiotest::writeFile((dir / "tune.wav").string(), toneWav(200));
        audiotest::writeFile((dir / "long.wav").string(), toneWav(1000));
        const std::string manifest = R"({"assets": [
            {"id": "beep", "path": "beep.wav", "type": "SOUND"},
            {"id": "tune", "path": "tune.wav", "type": "MUSIC"},
            {"id": "long", "path": "long.wav", "type": "SOUND"}]})";
        audiotest::writeFile((dir / "default.json").string(),
                             std::vector<std::uint8_t>(manifest.begin(), manifest.end()));
        hostkit::utils::Assets::libraryPaths["default"] = (dir / "default.json").string();
        hostkit::utils::Assets::loadLibrary("default");
    }

    void TearDown() override {
        AudioDevice::stopAll();
        AudioDevice::poll();
        AudioDevice::select(AudioDevice::Output::Automatic);
        OrbG::sound = savedFront;
        stagekit::utils::Assets::cache.clear();
        hostkit::utils::Assets::unloadLibrary("default");
        hostkit::utils::Assets::libraryPaths.clear();
        std::filesystem::remove_all(dir);
    }

    // One frame: the clock moves, completions arrive, the front end updates.
    void step(double ms) {
        clock.advance(ms);
        AudioDevice::poll();
        front->update(ms / 1000);
    }

    // A sound made the way the front end makes them, outside its list.
    std::shared_ptr<OrbSound> loaded(int ms, double amplitude = 0.5) {
        auto s = OrbSound::make();
        s->loadEmbedded(toneSound(ms, amplitude));
        return s;
    }

    runtime::Clock::Manual clock{5000};
    std::shared_ptr<SoundFrontEnd> savedFront;
    std::shared_ptr<SoundFrontEnd> front;
    std::filesystem::path dir = orbtest::scratchDir("orb-sound");
};

}  // namespace soundtest
