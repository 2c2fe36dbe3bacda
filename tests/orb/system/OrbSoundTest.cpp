// The sound object's states on the silent output under a manual clock: play,
// pause and resume, restart, end time, loops and their completion callback,
// auto-destroy, focus, kill, refusal, pitch, amplitudes, proximity and
// streaming with tags.
#include "orb/system/OrbSound.h"

#include <gtest/gtest.h>

#include <vector>

#include "SoundFixture.h"
#include "hostkit/media/AudioSource.h"
#include "orb/OrbObject.h"

namespace {

using namespace soundtest;

// A sound class as the embedded-asset classes are: made by name, with no
// arguments, its instance is sound data (here empty).
struct EmbeddedSilence : stagekit::media::Sound {};
const auto embeddedSilence = runtime::Type::define<EmbeddedSilence>("tests.EmbeddedSilence")
                                 .super<stagekit::media::Sound>()
                                 .factory([] { return std::make_shared<EmbeddedSilence>(); });

class OrbSoundTest : public SoundFixture {
protected:
    // A frame for a sound outside the front end's list.
    void frame(const std::shared_ptr<OrbSound>& s, double ms) {
        step(ms);
        if (s->exists && s->active) s->update(ms / 1000);
    }
};

TEST_F(OrbSoundTest, ANewSoundDoesNotExistAndDoesNotPlay) {
    auto s = OrbSound::make();
    EXPECT_FALSE(s->exists);
    EXPECT_FALSE(s->active);
    EXPECT_FALSE(s->visible);
    EXPECT_TRUE(s->alive);
    ASSERT_TRUE(s->_transform);
    EXPECT_EQ(s->_transform->volume, 1);
    EXPECT_EQ(s->_transform->pan, 0);
    EXPECT_EQ(s->endTime, 0.0);
    s->play();
    EXPECT_FALSE(s->_channel);
    EXPECT_FALSE(s->exists);
    // A null asset changes nothing.
    s->loadEmbedded(nullptr);
    EXPECT_FALSE(s->exists);
}

TEST_F(OrbSoundTest, LoadingSetsTheEndTimeAndAPlainPlayClearsIt) {
    // 12653 frames at 44.1 kHz: 286.9 ms, whole milliseconds 286.
    auto s = OrbSound::make();
    s->loadEmbedded(Sound::fromBytes(audiotest::wav(audiotest::tone(12653, 1, 440, 0.5)), "tone"));
    EXPECT_TRUE(s->exists);
    EXPECT_FALSE(s->active);
    EXPECT_EQ(s->_length, 286);
    EXPECT_EQ(s->endTime, 286.0);
    s->play();
    ASSERT_TRUE(s->_channel);
    EXPECT_TRUE(s->active);
    EXPECT_FALSE(s->endTime.has_value());
    // Completion then comes from the channel only.
    frame(s, 200);
    EXPECT_TRUE(s->_channel);
    frame(s, 100);
    EXPECT_FALSE(s->_channel);
    EXPECT_TRUE(s->exists);
}

TEST_F(OrbSoundTest, PlaySemantics) {
    // play() while playing: nothing changes, the end time included.
    auto s = loaded(1000);
    s->play(false, 0, 800.0);
    auto first = s->_channel;
    frame(s, 100);
    s->play();
    EXPECT_EQ(s->_channel, first);
    EXPECT_EQ(s->endTime, 800.0);
    // Restart with force: a new channel from the start time, end time replaced.
    s->play(true, 300);
    EXPECT_NE(s->_channel, first);
    EXPECT_EQ(s->_time, 300);
    EXPECT_FALSE(s->endTime.has_value());
    frame(s, 50);
    EXPECT_NEAR(s->_time, 350, 1e-6);

    // Resume from a pause ignores the start time.
    s->pause();
    EXPECT_TRUE(s->_paused);
    EXPECT_FALSE(s->_channel);
    EXPECT_FALSE(s->active);
    EXPECT_NEAR(s->_time, 350, 1e-6);
    s->play(false, 10);
    EXPECT_FALSE(s->_paused);
    EXPECT_NEAR(s->_channel->get_position(), 350, 1e-6);
    // A forced play of a paused sound starts where it is told.
    s->pause();
    s->play(true, 40);
    EXPECT_NEAR(s->_channel->get_position(), 40, 1e-6);
    // resume() only acts on a paused sound.
    auto ch = s->_channel;
    s->resume();
    EXPECT_EQ(s->_channel, ch);
    s->pause();
    s->resume();
    EXPECT_NEAR(s->_channel->get_position(), 40, 1e-6);
}

TEST_F(OrbSoundTest, AnEndTimeCompletesThePassEarly) {
    auto s = loaded(1000);
    int completions = 0;
    s->onComplete = [&] { ++completions; };
    s->play(false, 0, 250.0);
    frame(s, 200);
    EXPECT_EQ(completions, 0);
    frame(s, 60);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s->_channel);
    EXPECT_EQ(s->_time, 0);
    EXPECT_TRUE(s->exists);
}

TEST_F(OrbSoundTest, ALoopCallsItsCallbackBeforeEachRestart) {
    auto s = OrbSound::make();
    struct Seen {
        bool hadChannel;
        double time;
    };
    std::vector<Seen> seen;
    s->loadEmbedded(toneSound(100), true, false, [&] { seen.push_back({s->_channel != nullptr, s->_time}); });
    s->loopTime = 40;
    s->play();
    frame(s, 60);
    frame(s, 50);  // the end at 100 ms: completion, then a restart at 40
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].hadChannel) << "called before the old channel is dropped";
    ASSERT_TRUE(s->_channel);
    EXPECT_EQ(s->_time, 40);
    EXPECT_TRUE(s->active);
    frame(s, 70);  // 40 + 60 = 100: the second completion
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(s->_channel);
}

TEST_F(OrbSoundTest, CompletionWithAndWithoutAutoDestroy) {
    for (bool autoDestroy : {false, true}) {
        SCOPED_TRACE(autoDestroy ? "autoDestroy" : "kept");
        auto s = OrbSound::make();
        int completions = 0;
        s->loadEmbedded(toneSound(100), false, autoDestroy, [&] { ++completions; });
        s->play();
        frame(s, 120);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(s->_channel);
        EXPECT_FALSE(s->active);
        EXPECT_EQ(s->_time, 0);
        if (autoDestroy) {
            EXPECT_FALSE(s->exists);
            EXPECT_FALSE(s->_sound);
            EXPECT_FALSE(s->onComplete);
            EXPECT_FALSE(s->autoDestroy);
        } else {
            EXPECT_TRUE(s->exists);
            ASSERT_TRUE(s->_sound);
            s->play();
            EXPECT_TRUE(s->_channel);
        }
        s->destroy();
    }
}

TEST_F(OrbSoundTest, OwnVolumeIsClampedButTheArgumentReturned) {
    auto s = loaded(100);
    EXPECT_EQ(s->set_volume(1.5), 1.5);
    EXPECT_EQ(s->_volume, 1);
    EXPECT_EQ(s->set_volume(-2), -2);
    EXPECT_EQ(s->_volume, 0);
    EXPECT_EQ(s->_transform->volume, 0);
    s->set_volume(0.25);
    EXPECT_EQ(s->_transform->volume, 0.25);
}

TEST_F(OrbSoundTest, FocusLossPausesAndFocusResumesOnlyWhatWasPlaying) {
    auto playing = loaded(1000);
    auto userPaused = loaded(1000);
    playing->play();
    userPaused->play();
    frame(playing, 100);
    userPaused->pause();
    const double pausedAt = userPaused->_time;

    playing->onFocusLost();
    userPaused->onFocusLost();
    EXPECT_TRUE(playing->_paused);
    frame(playing, 500);  // no time passes for a paused sound
    playing->onFocus();
    userPaused->onFocus();
    ASSERT_TRUE(playing->_channel);
    EXPECT_NEAR(playing->_channel->get_position(), 100, 1e-6);
    EXPECT_FALSE(userPaused->_channel);
    EXPECT_EQ(userPaused->_time, pausedAt);

    // Two losses in a row: the second finds the sound paused, so focus does
    // not bring it back.
    playing->onFocusLost();
    playing->onFocusLost();
    playing->onFocus();
    EXPECT_FALSE(playing->_channel);
    EXPECT_TRUE(playing->_paused);
}

TEST_F(OrbSoundTest, KillStopsAndRewindsButKeepsTheData) {
    auto s = loaded(1000);
    s->play();
    frame(s, 100);
    s->kill();
    EXPECT_FALSE(s->alive);
    EXPECT_FALSE(s->exists);
    EXPECT_FALSE(s->active);
    EXPECT_FALSE(s->_channel);
    EXPECT_EQ(s->_time, 0);
    EXPECT_TRUE(s->_sound);
    EXPECT_TRUE(s->_transform);
}

TEST_F(OrbSoundTest, DestroyDropsEverythingButTheGroup) {
    auto group = OrbSoundGroup::make();
    auto s = loaded(1000);
    s->set_group(group);
    s->play();
    auto ch = s->_channel;
    s->destroy();
    EXPECT_FALSE(s->exists);
    EXPECT_FALSE(s->_channel);
    EXPECT_FALSE(s->_sound);
    EXPECT_FALSE(s->_transform);
    EXPECT_EQ(s->get_group(), group);
    EXPECT_EQ(group->sounds.size(), 1u);
    // The stopped channel never completes into the destroyed sound.
    frame(s, 2000);
    EXPECT_FALSE(s->exists);
    // Faults of a destroyed member: no transform, and nothing fails.
    EXPECT_EQ(s->set_volume(0.5), 0.5);
    group->set_volume(0.7);
    EXPECT_TRUE(group->remove(s));
    EXPECT_FALSE(s->get_group());
    s->play();
    EXPECT_FALSE(s->_channel);
    // A reset brings a transform back.
    s->reset();
    ASSERT_TRUE(s->_transform);
}

TEST_F(OrbSoundTest, ARefusedChannelLeavesTheSoundNotExisting) {
    AudioDevice::setMaxVoices(1);
    auto a = loaded(1000);
    auto b = loaded(1000);
    a->play();
    b->play();
    EXPECT_TRUE(a->_channel);
    EXPECT_FALSE(b->_channel);
    EXPECT_FALSE(b->exists);
    EXPECT_FALSE(b->active);
}

TEST_F(OrbSoundTest, PitchAppliesNowAndAtEveryStart) {
    auto s = loaded(1000);
    EXPECT_EQ(s->set_pitch(2), 2);
    s->play();
    frame(s, 100);
    EXPECT_NEAR(s->_time, 200, 1e-6);
    s->set_pitch(0.5);
    EXPECT_EQ(s->_channel->audioSource()->get_pitch(), 0.5);
    frame(s, 100);
    EXPECT_NEAR(s->_time, 250, 1e-6);
    // A load resets the pitch to 1.
    s->loadEmbedded(toneSound(1000));
    EXPECT_EQ(s->_pitch, 1);
}

TEST_F(OrbSoundTest, AmplitudesAreThePeaksWithoutTheVolume) {
    auto s = loaded(1000, 0.5);
    s->set_volume(0.5);
    s->play();
    frame(s, 100);
    EXPECT_NEAR(s->amplitudeLeft, 0.5, 0.01);
    EXPECT_NEAR(s->amplitudeRight, 0.5, 0.01);
    EXPECT_NEAR(s->amplitude, 0.5, 0.01);
    // Silent: all three read 0.
    front->muted = true;
    frame(s, 20);
    EXPECT_EQ(s->_transform->volume, 0);
    EXPECT_EQ(s->amplitude, 0);
    EXPECT_EQ(s->amplitudeLeft, 0);
    EXPECT_EQ(s->amplitudeRight, 0);
}

TEST_F(OrbSoundTest, ProximityAttenuatesAndPans) {
    auto target = orb::OrbObject::make(0.0, 0.0);
    struct Case {
        double sx, sy, radius;
        bool pan;
        double volume, panValue;
    };
    const Case cases[] = {
        {0, 0, 100, true, 1, 0},        {30, 40, 100, true, 0.5, 0.3}, {-60, 80, 100, false, 0, 0},
        {-50, 0, 100, true, 0.5, -0.5}, {300, 0, 100, true, 0, 1},     {80, 60, 0, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.sx << ", " << c.sy << " radius " << c.radius);
        auto s = loaded(1000);
        s->proximity(c.sx, c.sy, target, c.radius, c.pan);
        s->play();
        frame(s, 10);
        EXPECT_NEAR(s->_volumeAdjust, c.volume, 1e-9);
        EXPECT_NEAR(s->_transform->volume, c.volume, 1e-9);
        EXPECT_NEAR(s->_transform->pan, c.panValue, 1e-9);
        EXPECT_NEAR(s->_channel->get_soundTransform()->volume, c.volume, 1e-9);
        s->destroy();
    }
}

TEST_F(OrbSoundTest, AStreamArrivesOnALaterFrameWithItsTags) {
    audiotest::WavOptions o;
    o.title = "Night Flight";
    o.artist = "Tarnwick";
    const std::string path = (dir / "tagged.wav").string();
    audiotest::writeFile(path, toneWav(300, 0.5, o));

    auto s = OrbSound::make();
    int loads = 0;
    s->loadStream(path, false, false, nullptr, [&] { ++loads; });
    EXPECT_TRUE(s->exists);
    EXPECT_EQ(s->_length, 0);
    EXPECT_EQ(loads, 0);
    frame(s, 16);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(s->_length, 300);
    EXPECT_EQ(s->name, "Night Flight");
    EXPECT_EQ(s->artist, "Tarnwick");
    s->play();
    EXPECT_TRUE(s->_channel);
    frame(s, 16);
    EXPECT_EQ(loads, 1);

    // A stream given up before its data arrives delivers nothing.
    auto t = OrbSound::make();
    int lateLoads = 0;
    t->loadStream(path, false, false, nullptr, [&] { ++lateLoads; });
    t->loadEmbedded(toneSound(100));
    frame(t, 16);
    EXPECT_EQ(lateLoads, 0);
    EXPECT_EQ(t->_length, 100);
    EXPECT_FALSE(t->name.has_value());

    // A file that is not there: no load callback, no data.
    auto u = OrbSound::make();
    int missing = 0;
    u->loadStream((dir / "missing.wav").string(), false, false, nullptr, [&] { ++missing; });
    frame(u, 16);
    EXPECT_EQ(missing, 0);
    u->play();
    EXPECT_FALSE(u->_channel);
}

TEST_F(OrbSoundTest, AStreamingSoundDoesNotKeepItselfAlive) {
    const std::string path = (dir / "s.wav").string();
    audiotest::writeFile(path, toneWav(100));
    std::weak_ptr<OrbSound> weak;
    {
        auto s = OrbSound::make();
        s->loadStream(path);
        weak = s;
    }
    EXPECT_TRUE(weak.expired());
    step(16);  // the delivery finds nobody
}

// A playing sound that its owner drops, without a stop or destroy, is freed
// with its data at once, whether it would have ended by itself, was looping,
// or had its channel stopped from outside; its channel plays out the current
// pass, gives its voice back and its end reaches nobody.
TEST_F(OrbSoundTest, ASoundDroppedWhilePlayingIsFreed) {
    enum class Then { Nothing, Loop, DeviceStopsAll };
    for (const Then then : {Then::Nothing, Then::Loop, Then::DeviceStopsAll}) {
        SCOPED_TRACE(static_cast<int>(then));
        const int voicesBefore = AudioDevice::voicesInUse();
        std::weak_ptr<OrbSound> weakSound;
        std::weak_ptr<Sound> weakData;
        int completions = 0;
        {
            auto data = toneSound(1000);
            weakData = data;
            auto s = OrbSound::make();
            s->loadEmbedded(data, then == Then::Loop, false, [&] { ++completions; });
            s->play();
            ASSERT_TRUE(s->_channel);
            EXPECT_EQ(AudioDevice::voicesInUse(), voicesBefore + 1);
            weakSound = s;
            step(100);
            if (then == Then::DeviceStopsAll) AudioDevice::stopAll();
        }
        EXPECT_TRUE(weakSound.expired());
        EXPECT_TRUE(weakData.expired());
        step(2000);
        EXPECT_EQ(AudioDevice::voicesInUse(), voicesBefore);
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(OrbSoundTest, AssetForms) {
    // Loaded data, a class whose instance is sound data, and library ids of
    // both kinds; a class of something else and an unknown id give no data.
    struct Case {
        const char* what;
        orb::system::SoundAssetRef asset;
        bool hasData;
        double length;
    };
    const Case cases[] = {
        {"sound", toneSound(150), true, 150},
        {"sound class", runtime::Type::byName("tests.EmbeddedSilence"), true, 0},
        {"class of no sound", runtime::Type::byName("orb.system.OrbSoundGroup"), false, 0},
        {"SOUND id", "beep", true, 100},
        {"MUSIC id", "tune", true, 200},
        {"unknown id", "nothing/here", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = OrbSound::make();
        s->loadEmbedded(c.asset);
        EXPECT_TRUE(s->exists);
        EXPECT_EQ(s->_sound != nullptr, c.hasData);
        EXPECT_EQ(s->_length, c.length);
        EXPECT_EQ(s->endTime, c.length);
    }
    // The library's cache: one sound object per id.
    EXPECT_EQ(OrbSound::librarySound("beep"), OrbSound::librarySound("beep"));
}

}  // namespace
