/*
 * Tests the audio Engine, which hands out voices for a shared Clip from a bounded pool and plays
 * them on a selected output. On the silent output a voice's position is worked out from
 * runtime::Clock and its pitch, so a manual clock drives it exactly. The OpenAL output runs on an
 * offline device whose time moves only as render mixes frames. Closing that device lets voices
 * continue silently on the clock, and the next acquire reopens it.
 */
#include "native/audio/Engine.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "WavBytes.h"
#include "runtime/Clock.h"
#include "tests/support/Unavailable.h"

namespace {

using native::audio::Clip;
using native::audio::Engine;
using native::audio::Output;

// Wraps a tone of the given length in a Clip. At the default 44100 Hz, 4410 frames last 100 ms.
std::shared_ptr<Clip> toneClip(int frames, int channels = 1, double amplitude = 0.5, int rate = 44100) {
    native::audio::Pcm pcm;
    pcm.rate = rate;
    pcm.channels = channels;
    pcm.samples = audiotest::tone(frames, channels, 440, amplitude, rate);
    return std::make_shared<Clip>(std::move(pcm));
}

// The silent output under a manual clock.
class SilentEngine : public ::testing::Test {
protected:
    void SetUp() override {
        clock.install();
        Engine::select(Output::Silent);
        // The engine is global and ThePoolIsBounded lowers the limit to 2, so each test restores
        // 32 here.
        Engine::setMaxVoices(32);
    }
    void TearDown() override { Engine::select(Output::Automatic); }
    runtime::Clock::Manual clock{1000};
};

TEST_F(SilentEngine, PositionFollowsTheClockAndPitchUntilTheEnd) {
    auto clip = toneClip(44100);  // one second
    auto v = Engine::acquire(clip);
    ASSERT_TRUE(v);
    EXPECT_EQ(Engine::activeName(), "silent");
    EXPECT_FALSE(v->onDevice());
    v->start(250);
    EXPECT_NEAR(v->positionMs(), 250, 1e-6);
    clock.advance(100);
    EXPECT_NEAR(v->positionMs(), 350, 1e-6);
    v->setPitch(2);  // the time so far keeps the old rate
    clock.advance(100);
    EXPECT_NEAR(v->positionMs(), 550, 1e-6);
    EXPECT_TRUE(v->playing());
    EXPECT_FALSE(v->ended());
    // Trace of the position: from 550 at pitch 2, the remaining 450 ms of clip take 225 ms of
    // clock. This advance reaches the end exactly, and the position clamps at 1000.
    clock.advance(225);
    EXPECT_TRUE(v->ended());
    EXPECT_NEAR(v->positionMs(), 1000, 1e-6);
    EXPECT_FALSE(v->playing());
}

TEST_F(SilentEngine, StopKeepsThePositionAndNeverEnds) {
    auto v = Engine::acquire(toneClip(4410));
    v->start(0);
    clock.advance(40);
    v->stop();
    clock.advance(500);
    // stop freezes the position at 40 ms and the clock no longer moves it. A stopped voice does
    // not count as ended.
    EXPECT_NEAR(v->positionMs(), 40, 1e-6);
    EXPECT_FALSE(v->ended());
    EXPECT_FALSE(v->playing());
}

TEST_F(SilentEngine, StartAtOrPastTheEndEndsAtOnce) {
    // 100 ms is the clip's full length, so any start at or beyond it, even 1e12, ends the voice at
    // once. A zero-frame clip ends as soon as it starts at 0.
    for (double start : {100.0, 150.0, 1e12}) {
        auto v = Engine::acquire(toneClip(4410));  // 100 ms
        v->start(start);
        EXPECT_TRUE(v->ended()) << start;
    }
    auto empty = Engine::acquire(toneClip(0));
    ASSERT_TRUE(empty);
    empty->start(0);
    EXPECT_TRUE(empty->ended());
}

TEST_F(SilentEngine, ThePoolIsBounded) {
    Engine::setMaxVoices(2);
    auto clip = toneClip(100);
    auto a = Engine::acquire(clip);
    auto b = Engine::acquire(clip);
    EXPECT_TRUE(a && b);
    EXPECT_EQ(Engine::voicesInUse(), 2);
    // A full pool makes acquire return an empty pointer while a and b stay held. Dropping a frees
    // its slot for the next acquire.
    EXPECT_FALSE(Engine::acquire(clip));
    a.reset();
    EXPECT_EQ(Engine::voicesInUse(), 1);
    EXPECT_TRUE(Engine::acquire(clip));
}

TEST_F(SilentEngine, PeaksOfTheClipData) {
    auto clip = toneClip(4410, 2, 0.5);  // left 440 Hz, right 880 Hz, both at half amplitude
    double l = 0, r = 0;
    // peaks gives the largest absolute value of each channel over a range of frames, on a 0 to 1
    // scale.
    clip->peaks(0, 4410, l, r);
    EXPECT_NEAR(l, 0.5, 0.001);
    EXPECT_NEAR(r, 0.5, 0.001);
    clip->peaks(0, 1, l, r);  // the first frame is 0
    EXPECT_EQ(l, 0);
    clip->peaks(-100, 99999, l, r);  // clamped to the data
    EXPECT_NEAR(l, 0.5, 0.001);
}

// OpenAL on a device that mixes into memory: its time moves only as the test
// takes frames.
class OfflineEngine : public ::testing::Test {
protected:
    void SetUp() override {
        // Offline rendering at 44100 Hz is set up before OpenAL is selected and opened. TearDown
        // passes 0 to turn it off again.
        Engine::renderOffline(44100);
        Engine::select(Output::OpenAL);
        Engine::open();
    }
    void TearDown() override {
        Engine::renderOffline(0);
        Engine::select(Output::Automatic);
    }
    // Mixes `frames` more frames.
    static void mix(int frames) { ASSERT_EQ(Engine::render(frames).size(), std::size_t(frames) * 2); }
};

TEST_F(OfflineEngine, PlaysToTheEndOnTheDevice) {
    // If the engine did not end up on OpenAL, the test reports itself unavailable along with the
    // engine's last error.
    if (Engine::activeName() != "openal") ORB_UNAVAILABLE() << "no OpenAL device: " << Engine::lastError();
    EXPECT_GE(Engine::gainLimit(), 1.0);
    auto v = Engine::acquire(toneClip(2205));  // 50 ms
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->onDevice());
    v->setGains(2.0, 0.5);
    v->start(0);
    EXPECT_TRUE(v->playing());
    double last = 0;
    int mixed = 0;
    // Mixing in 441-frame (10 ms) steps, the 2205-frame voice ends after five or six steps. Its
    // position must never move backwards, and 44100 frames caps the loop.
    while (!v->ended() && mixed < 44100) {
        mix(441);
        mixed += 441;
        double p = v->positionMs();
        EXPECT_GE(p, last);
        last = p;
    }
    EXPECT_TRUE(v->ended());
    EXPECT_GE(mixed, 2205);
    EXPECT_LE(mixed, 2205 + 441);
    EXPECT_NEAR(v->positionMs(), 50, 1e-6);
}

TEST_F(OfflineEngine, ClosingTheDeviceLetsVoicesGoOnSilently) {
    if (Engine::activeName() != "openal") ORB_UNAVAILABLE() << "no OpenAL device: " << Engine::lastError();
    runtime::Clock::Manual clock{5000};
    clock.install();
    auto v = Engine::acquire(toneClip(441000));  // 10 s
    ASSERT_TRUE(v);
    v->start(1000);
    // 1323 frames at 44100 Hz is 30 ms, so the position moves from its start at 1000 to about
    // 1030.
    mix(1323);  // 30 ms
    double before = v->positionMs();
    EXPECT_NEAR(before, 1030, 1);
    // After close the voice leaves the device but keeps playing from its position, now timed by
    // the manual clock.
    Engine::close();
    EXPECT_EQ(Engine::activeName(), "");
    EXPECT_FALSE(v->onDevice());
    EXPECT_TRUE(v->playing());
    EXPECT_NEAR(v->positionMs(), before, 1e-6) << "on from where it was";
    clock.advance(100);
    EXPECT_NEAR(v->positionMs(), before + 100, 1e-6) << "silently, with the clock";
    // A new voice opens the device again.
    auto w = Engine::acquire(toneClip(441));
    EXPECT_EQ(Engine::activeName(), "openal");
    // Both voices are released before TearDown switches the output back.
    v.reset();
    w.reset();
}

}  // namespace
