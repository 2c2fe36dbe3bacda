#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "WavBytes.h"
#include "hostkit/media/AudioDevice.h"
#include "runtime/Clock.h"
#include "stagekit/media/Sound.h"
#include "tests/support/ScratchDir.h"

namespace {

using stagekit::events::Event;
using stagekit::media::Sound;
namespace AudioDevice = hostkit::media::AudioDevice;
namespace fs = std::filesystem;

// Loads from files in a private temporary folder, on the silent output.
class SoundLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The silent output is selected before any sound is made; TearDown puts the automatic
        // output back.
        AudioDevice::select(AudioDevice::Output::Silent);
        dir = orbtest::scratchDir("orb-sound-load");
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Stops every voice and polls once more before restoring the output, so the device is in
        // the same state for the next test.
        AudioDevice::stopAll();
        AudioDevice::poll();
        AudioDevice::select(AudioDevice::Output::Automatic);
        fs::remove_all(dir);
    }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = (dir / name).string();
        audiotest::writeFile(path, bytes);
        return path;
    }
    // Records the order of the load events of a sound. The listeners hold
    // the sound by plain pointer: the sound holds them, and a shared one
    // would keep both alive for good.
    void watch(const std::shared_ptr<Sound>& s) {
        Sound* sound = s.get();
        for (const char* type : {Event::ID3, Event::COMPLETE, Sound::IO_ERROR}) {
            s->addEventListener(type, [this, sound](Event& e) {
                events.push_back(e.type);
                // Reading the length inside the listener shows whether it was already set when the
                // event was dispatched.
                lengthAtEvent.push_back(sound->get_length());
            });
        }
    }
    fs::path dir;
    std::vector<std::string> events;
    std::vector<double> lengthAtEvent;
};

TEST_F(SoundLoad, DeliversOnALaterFrameWithTagsFirst) {
    audiotest::WavOptions o;
    o.title = "Song";
    o.artist = "Someone";
    // 8820 frames at 44100 per second read as 200 ms. Both events must see 200 in lengthAtEvent,
    // so the length is set before id3 fires.
    std::string path = write("tagged.wav", audiotest::wav(audiotest::tone(8820, 1, 440, 0.5), o));
    for (const std::string& url : {path, "file://" + path}) {
        SCOPED_TRACE(url);
        events.clear();
        lengthAtEvent.clear();
        auto s = Sound::create();
        watch(s);
        s->load(stagekit::net::URLRequest(url));
        EXPECT_EQ(s->get_length(), 0);  // nothing yet
        EXPECT_TRUE(events.empty());
        AudioDevice::poll();
        EXPECT_EQ(events, std::vector<std::string>({"id3", "complete"}));
        EXPECT_EQ(lengthAtEvent, std::vector<double>({200, 200}));
        EXPECT_EQ(s->get_id3().songName.value_or(""), "Song");
        EXPECT_EQ(s->get_id3().artist.value_or(""), "Someone");
        // Playing after the load, and polling again, must not fire the load events a second time:
        // the count stays at 2.
        EXPECT_TRUE(s->play());
        AudioDevice::poll();
        EXPECT_EQ(events.size(), 2u);
    }
}

TEST_F(SoundLoad, NoTagsNoId3) {
    // 441 frames is a 10 ms tone with no tags, so only complete is expected and songName stays
    // empty.
    std::string path = write("plain.wav", audiotest::wav(audiotest::tone(441, 1, 440, 0.5)));
    auto s = Sound::create();
    watch(s);
    s->load(stagekit::net::URLRequest(path));
    AudioDevice::poll();
    EXPECT_EQ(events, std::vector<std::string>({"complete"}));
    EXPECT_TRUE(s->get_id3().songName == std::nullopt);
}

TEST_F(SoundLoad, FailuresRaiseIoErrorWithAReason) {
    auto good = audiotest::wav(audiotest::tone(4410, 1, 440, 0.5));
    // Only the first 1000 bytes of a 4410-frame WAV remain, so the header promises more samples
    // than the file holds.
    std::string truncated = write("cut.wav", std::vector<std::uint8_t>(good.begin(), good.begin() + 1000));
    // 500 bytes of one repeated value, with no audio stream in them.
    std::string junk = write("junk.ogg", std::vector<std::uint8_t>(500, 0x4f));
    std::string empty = write("empty.wav", {});
    struct Case {
        std::string url;
        std::string reason;  // part of loadError()
    };
    // Each case expects exactly one ioError, the reason text somewhere in loadError(), zero length
    // and no channel from play(). The cases include a URL that is not a file and a path that is a
    // directory.
    const Case cases[] = {
        {(dir / "missing.wav").string(), "missing.wav"},
        {truncated, "truncated"},
        {junk, "cannot decode"},
        {empty, "no data"},
        {"https://example.com/a.ogg", "only files"},
        {dir.string(), "cannot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        events.clear();
        auto s = Sound::create();
        watch(s);
        s->load(stagekit::net::URLRequest(c.url));
        AudioDevice::poll();
        EXPECT_EQ(events, std::vector<std::string>({"ioError"}));
        EXPECT_NE(s->loadError().find(c.reason), std::string::npos) << s->loadError();
        EXPECT_EQ(s->get_length(), 0);
        EXPECT_EQ(s->play(), nullptr);
    }
}

TEST_F(SoundLoad, ALaterLoadReplacesAPendingOne) {
    std::string a = write("a.wav", audiotest::wav(audiotest::tone(4410, 1, 440, 0.5)));
    std::string b = write("b.wav", audiotest::wav(audiotest::tone(8820, 1, 440, 0.5)));
    auto s = Sound::create();
    watch(s);
    s->load(stagekit::net::URLRequest(a));
    // The second load comes before any poll, so only b is delivered: one complete and b's 200 ms,
    // with nothing from a.
    s->load(stagekit::net::URLRequest(b));
    AudioDevice::poll();
    EXPECT_EQ(events, std::vector<std::string>({"complete"}));
    EXPECT_EQ(s->get_length(), 200);
}

TEST_F(SoundLoad, ASoundGoneBeforeDeliveryIsSkipped) {
    std::string a = write("a.wav", audiotest::wav(audiotest::tone(441, 1, 440, 0.5)));
    int calls = 0;
    {
        auto s = Sound::create();
        s->addEventListener(Event::COMPLETE, [&calls](Event&) { ++calls; });
        s->load(stagekit::net::URLRequest(a));
    }
    // The sound was destroyed with its scope before this poll, so its pending load delivers
    // nothing and its listener never runs.
    AudioDevice::poll();
    EXPECT_EQ(calls, 0);
}

}  // namespace
