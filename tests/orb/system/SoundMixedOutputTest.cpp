// Engine sounds played on the OpenAL output mixing into memory: the mix holds
// each sound at its composed volume (master × group × own) for its length,
// and a mute reaches a playing sound at the next update.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "WavBytes.h"
#include "orb/OrbG.h"
#include "orb/system/OrbSound.h"
#include "orb/system/OrbSoundGroup.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "stagekit/media/Sound.h"
#include "tests/support/audio/OfflineSound.h"

namespace {

using orb::OrbG;
using orb::system::OrbSoundGroup;
using orb::system::frontEnds::SoundFrontEnd;
using orbtest::OfflineSound;
using stagekit::media::Sound;

constexpr int kFrame = 735;  // one frame of 60 per second at 44.1 kHz

// `n` frames: the mix goes one frame on, the device delivers completions, the
// front end updates.
void runFrames(OfflineSound& out, const std::shared_ptr<SoundFrontEnd>& front, int n) {
    for (int i = 0; i < n; ++i) {
        out.mix(kFrame);
        front->update(1.0 / 60);
    }
}

TEST(SoundMixedOutput, EngineSoundsReachTheMixAtTheirComposedVolume) {
    OfflineSound out;
    ASSERT_TRUE(out.isOpen()) << hostkit::media::AudioDevice::lastError();

    auto saved = OrbG::sound;
    auto front = SoundFrontEnd::make();
    OrbG::sound = front;

    // 200 ms at amplitude 0.5, heard at 0.8 × 1.5 × 0.5 = 0.6 of it.
    front->set_volume(0.8);
    auto group = OrbSoundGroup::make(1.5);
    auto shortTone = Sound::fromBytes(audiotest::wav(audiotest::tone(8820, 1, 440, 0.5)), "short");
    int completions = 0;
    auto s = front->play(shortTone, 0.5, false, group, true, [&completions] { ++completions; });
    ASSERT_TRUE(s->_channel);
    // 8820 frames end in the twelfth frame; the completion comes at its poll.
    runFrames(out, front, 11);
    EXPECT_EQ(completions, 0);
    runFrames(out, front, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s->exists) << "emptied for reuse";
    runFrames(out, front, 9);  // about 150 ms apart

    // A long tone at full volume, muted after 10 frames.
    front->set_volume(1);
    auto longTone = Sound::fromBytes(audiotest::wav(audiotest::tone(88200, 1, 440, 0.4)), "long");
    auto l = front->play(longTone);
    ASSERT_TRUE(l->_channel);
    runFrames(out, front, 10);
    front->toggleMuted();
    runFrames(out, front, 18);
    EXPECT_TRUE(l->_channel) << "still playing, silently";
    front->destroy(true);
    OrbG::sound = saved;

    const orbtest::Mixed& m = out.mixed();
    auto r = orbtest::soundRuns(m, 2000);
    ASSERT_EQ(r.size(), 2u) << "sound runs in the mix";
    EXPECT_NEAR(static_cast<double>(r[0].second - r[0].first + 1), 8820, 30);
    EXPECT_NEAR(orbtest::soundPeak(m, 0, r[0].first, r[0].second), 0.3, 0.01);
    EXPECT_NEAR(orbtest::soundPeak(m, 1, r[0].first, r[0].second), 0.3, 0.01);
    // The mute reaches the playing sound with the first update after it, at
    // the end of frame 11; OpenAL fades a gain change over the next mix, so
    // the tone ends within frame 12 and the rest is silent.
    const std::int64_t muted = r[1].second - r[1].first + 1;
    EXPECT_GT(muted, 11 * kFrame);
    EXPECT_LE(muted, 12 * kFrame);
    EXPECT_NEAR(orbtest::soundPeak(m, 0, r[1].first, r[1].first + 11 * kFrame - 1), 0.4, 0.01);
    EXPECT_GE(m.frames() - 1 - r[1].second, 16 * kFrame) << "silence after the mute";
}

}  // namespace
