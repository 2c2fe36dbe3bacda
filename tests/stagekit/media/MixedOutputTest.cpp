// Plays known tones on the OpenAL output mixing into memory and checks the
// mix: each tone's length and peaks under volume (amplifying too), pan and
// pitch, the completion at the tone's end, and silence after stop().
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "WavBytes.h"
#include "hostkit/media/AudioSource.h"
#include "stagekit/media/Sound.h"
#include "tests/support/audio/OfflineSound.h"

namespace {

using orbtest::OfflineSound;
using stagekit::events::Event;
using stagekit::media::Sound;
using stagekit::media::SoundTransform;

constexpr int kStep = 441;  // 10 ms: the mix goes this far between polls

TEST(MixedOutput, TonesAsTransformedAndSilenceAfterStop) {
    OfflineSound out;
    ASSERT_TRUE(out.isOpen()) << hostkit::media::AudioDevice::lastError();

    // Tones played one after another, each checked in the mix below.
    struct Segment {
        const char* what;
        int channels;
        double amplitude;
        double volume, pan, pitch;
        double frames;       // expected length in the mix
        double left, right;  // expected peaks
    };
    const Segment segments[] = {
        {"mono, panned half right", 1, 0.5, 1.0, 0.5, 1.0, 8820, 0.25, 0.5},
        {"stereo, amplified, left only", 2, 0.5, 1.6, -1.0, 1.0, 8820, 0.8, 0.0},
        {"mono at double pitch", 1, 0.5, 0.5, 0.0, 2.0, 4410, 0.25, 0.25},
    };
    int completions = 0;
    for (const auto& s : segments) {
        SCOPED_TRACE(s.what);
        audiotest::WavOptions o;
        o.channels = s.channels;
        auto sound =
            Sound::fromBytes(audiotest::wav(audiotest::tone(8820, s.channels, 440, s.amplitude), o), s.what);
        auto ch = sound->play(0, 0, SoundTransform::create(s.volume, s.pan));
        ASSERT_TRUE(ch);
        ch->audioSource()->set_pitch(s.pitch);
        int before = completions;
        ch->addEventListener(Event::SOUND_COMPLETE, [&completions](Event&) { ++completions; });
        // The completion comes at the first poll after the tone's last frame.
        std::int64_t mixed = out.mixUntil([&] { return completions > before; }, 44100, kStep);
        EXPECT_EQ(completions, before + 1);
        EXPECT_GE(mixed, s.frames);
        EXPECT_LE(mixed, s.frames + kStep);
        out.mix(5292);  // 120 ms apart
        EXPECT_EQ(completions, before + 1) << "one completion only";
    }

    // Last, a long tone at 0.4, stopped after 150 ms: it does not complete.
    auto longTone = Sound::fromBytes(audiotest::wav(audiotest::tone(88200, 1, 440, 0.4)), "long");
    auto ch2 = longTone->play(0, 0, SoundTransform::create(1.0, 0.0));
    ASSERT_TRUE(ch2);
    int before = completions;
    ch2->addEventListener(Event::SOUND_COMPLETE, [&completions](Event&) { ++completions; });
    out.mix(6615);
    ch2->stop();
    out.mix(11025);
    EXPECT_EQ(completions, before);

    const orbtest::Mixed& m = out.mixed();
    auto r = orbtest::soundRuns(m, 2000);
    const size_t n = std::size(segments);
    ASSERT_EQ(r.size(), n + 1) << "sound runs in the mix";
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(segments[i].what);
        double len = static_cast<double>(r[i].second - r[i].first + 1);
        EXPECT_NEAR(len, segments[i].frames, 30);
        EXPECT_NEAR(orbtest::soundPeak(m, 0, r[i].first, r[i].second), segments[i].left, 0.01);
        EXPECT_NEAR(orbtest::soundPeak(m, 1, r[i].first, r[i].second), segments[i].right, 0.01);
    }

    // The long tone is cut short by stop() and followed by silence to the end.
    double len2 = static_cast<double>(r[n].second - r[n].first + 1);
    EXPECT_NEAR(len2, 6615, 30);
    EXPECT_NEAR(orbtest::soundPeak(m, 0, r[n].first, r[n].second), 0.4, 0.01);
    EXPECT_NEAR(orbtest::soundPeak(m, 1, r[n].first, r[n].second), 0.4, 0.01);
    EXPECT_GE(m.frames() - 1 - r[n].second, 11025 - 30) << "silence after stop";
}

}  // namespace
