/*
 * Tests AudioSource playback timing, completion, loops, pitch, voice limits, peaks and deferred
 * tasks, using the silent output and a manual clock. It also tests loading an AudioBuffer from
 * embedded resources and choosing the output. Buffers are WAV bytes made from a generated tone;
 * 4410 frames play for 100 ms. Time moves only through clock.advance, while completions, freed
 * voices and deferred tasks happen only on AudioDevice::poll, so each step advances the clock and
 * then polls before checking the result.
 */
#include "hostkit/media/AudioSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "WavBytes.h"
#include "hostkit/app/FrameHooks.h"
#include "hostkit/media/AudioDevice.h"
#include "runtime/Clock.h"
#include "runtime/Exception.h"
#include "runtime/Resources.h"

namespace {

using hostkit::media::AudioBuffer;
using hostkit::media::AudioSource;
using hostkit::media::AudioDevice::Output;
namespace AudioDevice = hostkit::media::AudioDevice;

std::shared_ptr<AudioBuffer> toneBuffer(int frames, int channels = 1, double amplitude = 0.5) {
    audiotest::WavOptions o;
    // Only the channel count differs from the WavOptions defaults.
    o.channels = channels;
    return AudioBuffer::fromBytes(audiotest::wav(audiotest::tone(frames, channels, 440, amplitude), o),
                                  "tone");
}

// Silent output, manual clock: positions and completions are exact.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installing the manual clock means positions come only from advance calls.
        clock.install();
        AudioDevice::select(Output::Silent);
        // With 32 voices the ordinary tests never run out; the voice test lowers this to 2.
        AudioDevice::setMaxVoices(32);
    }
    void TearDown() override {
        // Stops every voice and polls, so nothing from one test is left for the next, then goes
        // back to automatic output.
        AudioDevice::stopAll();
        AudioDevice::poll();
        AudioDevice::select(Output::Automatic);
    }
    // Starts at a non-zero time, so positions must be measured from when playback began.
    runtime::Clock::Manual clock{5000};
};

TEST_F(AudioSourceTest, CompletesOnceAtTheNaturalEndOnAPoll) {
    auto src = AudioSource::create(toneBuffer(4410));  // 100 ms
    int done = 0;
    src->onComplete = [&done] { ++done; };
    ASSERT_TRUE(src->play(0));
    EXPECT_EQ(AudioDevice::outputName(), "silent");
    // After 60 ms of a 100 ms buffer the source is still playing.
    clock.advance(60);
    AudioDevice::poll();
    EXPECT_EQ(done, 0);
    EXPECT_NEAR(src->get_position(), 60, 1e-6);
    clock.advance(60);
    EXPECT_EQ(done, 0);  // only a poll raises it
    AudioDevice::poll();
    EXPECT_EQ(done, 1);
    // The clock is 120 ms past the start, but the position stops at the buffer's 100 ms.
    EXPECT_NEAR(src->get_position(), 100, 1e-6);
    EXPECT_FALSE(src->get_playing());
    EXPECT_EQ(AudioDevice::voicesInUse(), 0);
    // Later polls do not raise the completion a second time.
    clock.advance(500);
    AudioDevice::poll();
    EXPECT_EQ(done, 1);
}

TEST_F(AudioSourceTest, StopMeansNoCompletion) {
    auto src = AudioSource::create(toneBuffer(4410));
    int done = 0;
    src->onComplete = [&done] { ++done; };
    src->play(0);
    clock.advance(30);
    src->stop();
    // The position stays where stop left it.
    EXPECT_NEAR(src->get_position(), 30, 1e-6);
    clock.advance(500);
    AudioDevice::poll();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(AudioDevice::voicesInUse(), 0);
}

TEST_F(AudioSourceTest, LoopsReplayFromTheStartTime) {
    auto src = AudioSource::create(toneBuffer(4410));
    int done = 0;
    src->onComplete = [&done] { ++done; };
    src->play(40, 2);  // three passes of 60 ms each
    for (int pass = 0; pass < 3; ++pass) {
        clock.advance(30);
        AudioDevice::poll();
        // play(40, 2) starts at 40 ms, so each pass runs 100 - 40 = 60 ms, and 30 ms into a pass
        // the position is 40 + 30 = 70.
        EXPECT_NEAR(src->get_position(), 70, 1e-6) << pass;
        clock.advance(30);
        AudioDevice::poll();
    }
    // Completion comes once, after all three passes, not at the end of each loop.
    EXPECT_EQ(done, 1);
}

TEST_F(AudioSourceTest, PitchChangesTheRateOfPlayback) {
    auto src = AudioSource::create(toneBuffer(44100));
    src->set_pitch(0.5);  // set before playing, applied at the start
    src->play(0);
    clock.advance(100);
    // 100 ms of clock at pitch 0.5 moves 50 ms through the audio.
    EXPECT_NEAR(src->get_position(), 50, 1e-6);
    // set_pitch returns the new pitch and applies it to the playback already running.
    EXPECT_EQ(src->set_pitch(2), 2);
    clock.advance(100);
    // Another 100 ms at pitch 2 adds 200 ms: 50 + 200 = 250.
    EXPECT_NEAR(src->get_position(), 250, 1e-6);
    EXPECT_EQ(src->get_pitch(), 2);
}

TEST_F(AudioSourceTest, NoFreeVoiceMeansNoPlayback) {
    AudioDevice::setMaxVoices(2);
    // 441 frames last 10 ms, so the 20 ms advance below ends both a and b.
    auto buf = toneBuffer(441);
    auto a = AudioSource::create(buf);
    auto b = AudioSource::create(buf);
    auto c = AudioSource::create(buf);
    EXPECT_TRUE(a->play());
    EXPECT_TRUE(b->play());
    // With a and b holding both voices, c is refused and does not start.
    EXPECT_FALSE(c->play());
    EXPECT_FALSE(c->get_playing());
    clock.advance(20);
    AudioDevice::poll();  // both ended: their voices are free again
    EXPECT_EQ(AudioDevice::voicesInUse(), 0);
    EXPECT_TRUE(c->play());
}

TEST_F(AudioSourceTest, PeaksFollowTheDataAndTheGains) {
    auto src = AudioSource::create(toneBuffer(44100, 1, 0.5));
    double l = 1, r = 1;
    src->peaks(l, r);
    // A source that is not playing reports a peak of 0.
    EXPECT_EQ(l, 0);  // not playing
    // A tone of amplitude 0.5 at gains 1 and 0.5 gives peaks of 0.5 and 0.25.
    src->setGains(1.0, 0.5);
    src->play(0);
    clock.advance(200);
    src->peaks(l, r);
    EXPECT_NEAR(l, 0.5, 0.01);
    EXPECT_NEAR(r, 0.25, 0.01);
    src->setGains(4.0, 0.0);  // amplified output clips at 1
    src->peaks(l, r);
    // 4 x 0.5 = 2 is clipped to 1.
    EXPECT_EQ(l, 1.0);
    EXPECT_EQ(r, 0.0);
}

TEST_F(AudioSourceTest, AnUnheldSourcePlaysOnAndAHandlerMayStartAnother) {
    auto buf = toneBuffer(441);  // 10 ms
    std::vector<int> order;
    std::weak_ptr<AudioSource> second;
    {
        auto first = AudioSource::create(buf);
        // The handler captures buf by value so it can make a new source from it.
        first->onComplete = [&order, &second, buf] {
            order.push_back(1);
            auto next = AudioSource::create(buf);
            next->onComplete = [&order] { order.push_back(2); };
            next->play(0);
            // A weak pointer lets the test see when the second source is released without keeping
            // it alive itself.
            second = next;
        };
        first->play(0);
    }  // nobody holds the source any more; it still plays to its end
    clock.advance(20);
    AudioDevice::poll();
    // The first source ended at 10 ms; its handler ran during this poll and started the second.
    EXPECT_EQ(order, std::vector<int>({1}));
    // The second source is still playing, so something other than the test keeps it alive.
    EXPECT_FALSE(second.expired());
    clock.advance(20);
    AudioDevice::poll();
    EXPECT_EQ(order, std::vector<int>({1, 2}));
    EXPECT_TRUE(second.expired());  // released after its completion
}

TEST_F(AudioSourceTest, DeferredTasksRunAtTheNextPollInOrder) {
    std::vector<int> ran;
    AudioDevice::defer([&ran] {
        ran.push_back(1);
        // A task deferred while tasks are running waits for the next poll rather than running in
        // this one.
        AudioDevice::defer([&ran] { ran.push_back(3); });
    });
    AudioDevice::defer([&ran] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    AudioDevice::poll();
    EXPECT_EQ(ran, std::vector<int>({1, 2}));
    hostkit::app::FrameHooks::runAll();  // the main loop's poll
    EXPECT_EQ(ran, std::vector<int>({1, 2, 3}));
}

TEST(AudioBuffer, FromResourceReadsTheEmbeddedBytes) {
    // 2205 stereo frames at 44100 Hz last 2205 / 44100 = 50 ms.
    static const std::vector<std::uint8_t> bytes =
        audiotest::wav(audiotest::tone(2205, 2, 440, 0.5), {44100, 2, 16, {}, {}});
    runtime::Resources::add("test/sounds/tone.wav", bytes);
    auto buf = AudioBuffer::fromResource("test/sounds/tone.wav");
    ASSERT_TRUE(buf);
    EXPECT_EQ(buf->channels(), 2);
    EXPECT_EQ(buf->frames(), 2205);
    EXPECT_NEAR(buf->lengthMs(), 50, 1e-9);
    // A missing resource gives no buffer without throwing, but bytes that are not a WAV throw.
    EXPECT_FALSE(AudioBuffer::fromResource("test/sounds/missing.wav"));
    static const std::vector<std::uint8_t> junk(100, 0x41);
    runtime::Resources::add("test/sounds/junk.wav", junk);
    EXPECT_THROW(AudioBuffer::fromResource("test/sounds/junk.wav"), runtime::Exception);
}

TEST(AudioDeviceChoice, SilentByEnvironmentAndNeverFailing) {
    AudioDevice::select(Output::Silent);
    AudioDevice::open();
    EXPECT_EQ(AudioDevice::outputName(), "silent");
    AudioDevice::select(Output::Automatic);
    AudioDevice::open();
    // Whatever the machine has, something is open.
    EXPECT_TRUE(AudioDevice::outputName() == "openal" || AudioDevice::outputName() == "silent");
    AudioDevice::close();
    // After close the output name is empty.
    EXPECT_EQ(AudioDevice::outputName(), "");
}

}  // namespace
