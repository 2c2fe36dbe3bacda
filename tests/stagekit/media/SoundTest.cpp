/*
 * Checks Sound playback on the silent output under a manual clock. step() advances the clock and
 * then polls the device, and positions and SOUND_COMPLETE events are checked only after those
 * polls. toneSound builds sounds from generated WAV bytes, and Recorder counts one event type and
 * keeps its last target. The tests cover length rounding, positions, loops, stop, channels nobody
 * holds, playing again from a completion handler, volume and pan peaks, transform copies, pitch,
 * the voice limit and embedded resources with tags. One test runs on a real OpenAL device mixing
 * into memory.
 */
#include "stagekit/media/Sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "WavBytes.h"
#include "hostkit/media/AudioDevice.h"
#include "hostkit/media/AudioSource.h"
#include "runtime/Clock.h"
#include "runtime/Exception.h"
#include "runtime/Resources.h"
#include "tests/support/Unavailable.h"
#include "tests/support/audio/OfflineSound.h"

namespace {

using stagekit::events::Event;
using stagekit::media::Sound;
using stagekit::media::SoundChannel;
using stagekit::media::SoundTransform;
namespace AudioDevice = hostkit::media::AudioDevice;

// The tone is mono by default at amplitude 0.5; at 44100 frames per second, 4410 frames last 100
// ms.
std::shared_ptr<Sound> toneSound(int frames, int channels = 1, double amplitude = 0.5) {
    audiotest::WavOptions o;
    o.channels = channels;
    return Sound::fromBytes(audiotest::wav(audiotest::tone(frames, channels, 440, amplitude), o), "tone");
}

// Counts the events of one type that reach a dispatcher, and their targets.
struct Recorder {
    int count = 0;
    // Lets a test check that the channel, not the sound, is the event's target.
    stagekit::events::EventDispatcher* lastTarget = nullptr;
    stagekit::events::EventDispatcher::Listener listener() {
        return [this](Event& e) {
            ++count;
            lastTarget = e.target;
        };
    }
};

// The silent output under a manual clock.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.install();
        AudioDevice::select(AudioDevice::Output::Silent);
        // 32 voices keeps the limit out of the way here; NoFreeVoiceGivesNoChannel lowers it to 2.
        AudioDevice::setMaxVoices(32);
    }
    void TearDown() override {
        AudioDevice::stopAll();
        AudioDevice::poll();
        AudioDevice::select(AudioDevice::Output::Automatic);
    }
    void step(double ms) {
        clock.advance(ms);
        AudioDevice::poll();
    }
    runtime::Clock::Manual clock{2000};
};

TEST_F(SoundTest, LengthInWholeMilliseconds) {
    EXPECT_EQ(Sound::create()->get_length(), 0);
    // 12653 / 44.1 = 286.9 ms, and the length is cut down to whole milliseconds, not rounded up.
    EXPECT_EQ(toneSound(12653)->get_length(), 286);  // 286.9 ms
    EXPECT_EQ(toneSound(4410)->get_length(), 100);
    EXPECT_EQ(toneSound(0)->get_length(), 0);
}

TEST_F(SoundTest, AnEmptySoundGivesNoChannel) { EXPECT_EQ(Sound::create()->play(), nullptr); }

TEST_F(SoundTest, PositionAdvancesAndCompletionArrivesOnce) {
    auto sound = toneSound(4410);  // 100 ms
    // Starting at 20 ms, the position is 20, then 70 after 50 ms. After 50 more it reaches the 100
    // ms end and fires one completion, then stays at 100 with no second event.
    auto ch = sound->play(20);
    ASSERT_TRUE(ch);
    Recorder done;
    ch->addEventListener(Event::SOUND_COMPLETE, done.listener());
    EXPECT_NEAR(ch->get_position(), 20, 1e-6);
    step(50);
    EXPECT_NEAR(ch->get_position(), 70, 1e-6);
    EXPECT_EQ(done.count, 0);
    step(50);
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(done.lastTarget, ch.get());
    EXPECT_NEAR(ch->get_position(), 100, 1e-6);
    step(1000);
    EXPECT_EQ(done.count, 1);
}

TEST_F(SoundTest, StopMeansNoCompletion) {
    auto ch = toneSound(4410)->play();
    Recorder done;
    ch->addEventListener(Event::SOUND_COMPLETE, done.listener());
    step(30);
    ch->stop();
    step(1000);
    EXPECT_EQ(done.count, 0);
    // The position stays where stop() left it (30 ms), and the peak falls to 0.
    EXPECT_NEAR(ch->get_position(), 30, 1e-6);
    EXPECT_EQ(ch->get_leftPeak(), 0);
}

TEST_F(SoundTest, LoopsPlayAgainFromTheStartTime) {
    // A start at 50 ms with one loop. The first pass ends after 50 ms without completing because
    // it restarts at 50. After 25 more the position is 75, and the second pass ends 25 later with
    // a single completion.
    auto ch = toneSound(4410)->play(50, 1);
    Recorder done;
    ch->addEventListener(Event::SOUND_COMPLETE, done.listener());
    step(50);
    EXPECT_EQ(done.count, 0);
    step(25);
    EXPECT_NEAR(ch->get_position(), 75, 1e-6);
    step(25);
    EXPECT_EQ(done.count, 1);
}

TEST_F(SoundTest, AChannelNobodyHoldsStillCompletes) {
    Recorder done;
    std::weak_ptr<SoundChannel> weak;
    {
        auto ch = toneSound(441)->play();
        ch->addEventListener(Event::SOUND_COMPLETE, done.listener());
        weak = ch;
    }
    // Something else keeps the playing channel alive after the last outside handle goes, and lets
    // it go once the 10 ms tone ends within the 20 ms step.
    EXPECT_FALSE(weak.expired());
    step(20);
    EXPECT_EQ(done.count, 1);
    EXPECT_TRUE(weak.expired());  // nothing holds it after the end
}

TEST_F(SoundTest, ACompletionHandlerMayPlayTheSoundAgain) {
    auto sound = toneSound(441);
    int plays = 0;
    std::shared_ptr<SoundChannel> current;
    // The handler calls start() during the old channel's dispatch, which replaces current; the
    // plays < 3 check stops the chain. With 10 ms tones and five 20 ms steps, there are exactly 3
    // plays.
    std::function<void()> start = [&] {
        current = sound->play();
        ++plays;
        current->addEventListener(Event::SOUND_COMPLETE, [&](Event&) {
            if (plays < 3) start();
        });
    };
    start();
    for (int i = 0; i < 5; ++i) step(20);
    EXPECT_EQ(plays, 3);
}

TEST_F(SoundTest, TransformVolumeAndPanShapeThePeaks) {
    struct Case {
        int channels;
        double volume, pan;
        double left, right;
    };
    // Worked cases with a 0.5 tone: mono at pan 1 gives left 0 and right 0.5; pan −0.5 halves the
    // right to 0.25; stereo at pan 0.5 halves the left. Volume 2 gives 1.0, volume −1 gives
    // silence, and pan 7 acts as pan 1.
    const Case cases[] = {
        {1, 1.0, 0.0, 0.5, 0.5},   {1, 0.5, 0.0, 0.25, 0.25}, {1, 1.0, 1.0, 0.0, 0.5},
        {1, 1.0, -0.5, 0.5, 0.25}, {2, 1.0, 0.5, 0.25, 0.5},  {2, 1.0, -1.0, 0.5, 0.0},
        {2, 2.0, 0.0, 1.0, 1.0},   {1, 1.5, 0.0, 0.75, 0.75}, {1, -1.0, 0.0, 0.0, 0.0},
        {1, 1.0, 7.0, 0.0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.channels << " channels, volume " << c.volume << ", pan " << c.pan);
        auto sound = toneSound(44100, c.channels, 0.5);
        auto ch = sound->play(0, 0, SoundTransform::create(c.volume, c.pan));
        ASSERT_TRUE(ch);
        step(100);
        EXPECT_NEAR(ch->get_leftPeak(), c.left, 0.01);
        EXPECT_NEAR(ch->get_rightPeak(), c.right, 0.01);
        // Stopping frees the voice before the next case plays.
        ch->stop();
    }
}

TEST_F(SoundTest, WritingTheTransformAppliesAtOnceAndReadingGivesACopy) {
    auto ch = toneSound(44100, 1, 0.5)->play();
    step(100);
    EXPECT_NEAR(ch->get_leftPeak(), 0.5, 0.01);
    // The getter gives a copy, so changing volume does nothing until set_soundTransform. A nullptr
    // set keeps the last transform, so volume stays 0.2.
    auto t = ch->get_soundTransform();
    t->volume = 0.2;
    EXPECT_NEAR(ch->get_leftPeak(), 0.5, 0.01);  // a copy: nothing changed yet
    ch->set_soundTransform(t);
    EXPECT_NEAR(ch->get_leftPeak(), 0.1, 0.01);
    t->volume = 1;
    EXPECT_EQ(ch->get_soundTransform()->volume, 0.2);
    ch->set_soundTransform(nullptr);
    EXPECT_EQ(ch->get_soundTransform()->volume, 0.2);
}

TEST_F(SoundTest, PitchOfTheAudioSource) {
    auto ch = toneSound(44100)->play();
    ASSERT_TRUE(ch->audioSource());
    // Pitch 2 plays twice as fast, so a 100 ms step moves the position 200 ms.
    ch->audioSource()->set_pitch(2);
    step(100);
    EXPECT_NEAR(ch->get_position(), 200, 1e-6);
}

TEST_F(SoundTest, NoFreeVoiceGivesNoChannel) {
    AudioDevice::setMaxVoices(2);
    auto sound = toneSound(4410);
    auto a = sound->play();
    auto b = sound->play();
    EXPECT_TRUE(a && b);
    // With two voices in use a third play gives null, and stopping one frees a voice right away.
    EXPECT_EQ(sound->play(), nullptr);
    a->stop();
    EXPECT_NE(sound->play(), nullptr);
}

TEST_F(SoundTest, EmbeddedSoundsAndTheirTags) {
    static const std::vector<std::uint8_t> ogg = audiotest::readFile(audiotest::fixture("tone.ogg"));
    // A registered resource decodes to 250 ms with its tags. An unknown path gives null, while a
    // truncated copy throws instead of returning null.
    runtime::Resources::add("test/media/tone.ogg", ogg);
    auto sound = Sound::fromResource("test/media/tone.ogg");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->get_length(), 250);
    EXPECT_EQ(sound->get_id3().songName.value_or(""), "Test Tone");
    EXPECT_EQ(sound->get_id3().artist.value_or(""), "Orb Sound");
    EXPECT_FALSE(sound->get_id3().album);
    EXPECT_EQ(Sound::fromResource("test/media/none.ogg"), nullptr);

    static const std::vector<std::uint8_t> cut(ogg.begin(), ogg.begin() + ogg.size() / 3);
    runtime::Resources::add("test/media/cut.ogg", cut);
    EXPECT_THROW(Sound::fromResource("test/media/cut.ogg"), runtime::Exception);
}

// On the OpenAL output mixing into memory: the completion comes at the first
// poll after the sound's last frame is mixed, and once.
TEST(SoundOnOpenAl, CompletesOnceWhenItsLastFrameIsMixed) {
    orbtest::OfflineSound out;
    // The test is reported unavailable, not failed, when no OpenAL device can be opened.
    if (!out.isOpen()) ORB_UNAVAILABLE() << "no OpenAL device: " << AudioDevice::lastError();
    auto ch = toneSound(2205)->play();  // 50 ms
    ASSERT_TRUE(ch);
    Recorder done;
    ch->addEventListener(Event::SOUND_COMPLETE, done.listener());
    double last = 0;
    // The predicate also checks that the position never goes backwards. The returned frame count
    // must fall within 441 frames after the tone's 2205, and mixing 4410 more frames must bring no
    // second completion.
    std::int64_t mixed = out.mixUntil(
        [&] {
            EXPECT_GE(ch->get_position(), last);
            last = ch->get_position();
            return done.count > 0;
        },
        44100, 441);
    EXPECT_EQ(done.count, 1);
    EXPECT_GE(mixed, 2205);
    EXPECT_LE(mixed, 2205 + 441);
    out.mix(4410);
    EXPECT_EQ(done.count, 1);
}

}  // namespace
