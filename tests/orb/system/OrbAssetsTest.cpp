// The engine's asset defaults and the sound lookup with its default extension.
#include "orb/system/OrbAssets.h"

#include <gtest/gtest.h>

#include "SoundFixture.h"

namespace {

using orb::system::OrbAssets;

// These are the static defaults before any test changes them.
TEST(OrbAssets, Defaults) {
    EXPECT_EQ(OrbAssets::defaultSoundExtension, "ogg");
    EXPECT_EQ(OrbAssets::FONT_DEFAULT, "Nokia Cellphone FC Small");
    EXPECT_EQ(OrbAssets::FONT_DEBUGGER, "Monsterrat");
}

TEST(OrbAssets, TheDefaultExtensionJoinsIdsWithoutOne) {
    struct Case {
        const char* id;
        const char* extension;
        const char* asked;
    };
    // The extension is added unless the id already ends in ".mp3", ".ogg" or ".wav". The match is
    // case-sensitive, so "a.WAV" still gets one. A bare "wav" has no dot and is extended, and an
    // empty id becomes ".ogg".
    const Case cases[] = {
        {"orb/sounds/orb", "ogg", "orb/sounds/orb.ogg"},
        {"a.mp3", "ogg", "a.mp3"},
        {"a.ogg", "wav", "a.ogg"},
        {"a.wav", "ogg", "a.wav"},
        {"a.WAV", "ogg", "a.WAV.ogg"},
        {"a.flac", "ogg", "a.flac.ogg"},
        {"wav", "ogg", "wav.ogg"},
        {"", "ogg", ".ogg"},
        {"orb/sounds/beep", "wav", "orb/sounds/beep.wav"},
    };
    // The extension is a shared static, so it is restored after the loop for the tests that
    // follow.
    const std::string saved = OrbAssets::defaultSoundExtension;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        OrbAssets::defaultSoundExtension = c.extension;
        EXPECT_EQ(OrbAssets::soundId(c.id), c.asked);
    }
    OrbAssets::defaultSoundExtension = saved;
}

class OrbAssetsLibrary : public soundtest::SoundFixture {};

TEST_F(OrbAssetsLibrary, GetSoundAsksTheLibraryWithItsCache) {
    const std::string manifest = R"({"assets": [
        {"id": "fx/zap.ogg", "path": "beep.wav", "type": "SOUND"},
        {"id": "fx/zap.wav", "path": "tune.wav", "type": "SOUND"}]})";
    // Both ids map to different files, so the extension chosen decides which sound comes back.
    audiotest::writeFile((dir / "default.json").string(),
                         std::vector<std::uint8_t>(manifest.begin(), manifest.end()));
    hostkit::utils::Assets::loadLibrary("default");

    // With the default "ogg", "fx/zap" is asked for as "fx/zap.ogg", which is backed by beep.wav
    // of length 100.
    auto zap = OrbAssets::getSound("fx/zap");
    ASSERT_TRUE(zap);
    EXPECT_EQ(zap->get_length(), 100);
    // The full id returns the same object as before, taken from the library's cache.
    EXPECT_EQ(OrbAssets::getSound("fx/zap.ogg"), zap);
    const std::string saved = OrbAssets::defaultSoundExtension;
    OrbAssets::defaultSoundExtension = "wav";
    auto wav = OrbAssets::getSound("fx/zap");
    // The extension is restored before ASSERT_TRUE, so a failed assert cannot leave "wav" set for
    // later tests.
    OrbAssets::defaultSoundExtension = saved;
    ASSERT_TRUE(wav);
    // With "wav", the lookup becomes "fx/zap.wav", backed by tune.wav of length 200.
    EXPECT_EQ(wav->get_length(), 200);
    // An id missing from the manifest gives an empty result.
    EXPECT_FALSE(OrbAssets::getSound("fx/none"));
}

}  // namespace
