// Plays known tones through OpenAL Soft's wave writer and checks the file it
// wrote: the tone's length and peaks, the balance of the pan, and silence
// after stop().
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "WavBytes.h"
#include "hostkit/media/AudioDevice.h"
#include "stagekit/media/Sound.h"

namespace {

using stagekit::events::Event;
using stagekit::media::Sound;
using stagekit::media::SoundTransform;
namespace AudioDevice = hostkit::media::AudioDevice;
namespace fs = std::filesystem;

struct Written {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved
    std::int64_t frames() const { return channels ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
};

std::uint32_t le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

Written readWave(const std::string& path) {
    auto b = audiotest::readFile(path);
    Written w;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return w;
    size_t at = 12;
    int bits = 0;
    while (at + 8 <= b.size()) {
        std::uint32_t size = le32(&b[at + 4]);
        if (std::memcmp(&b[at], "fmt ", 4) == 0) {
            w.channels = b[at + 10] | b[at + 11] << 8;
            w.rate = static_cast<int>(le32(&b[at + 12]));
            bits = b[at + 22] | b[at + 23] << 8;
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            size_t n = std::min<size_t>(size, b.size() - at - 8);
            if (bits == 16) {
                for (size_t i = 0; i + 1 < n; i += 2)
                    w.samples.push_back(static_cast<std::int16_t>(b[at + 8 + i] | b[at + 9 + i] << 8));
            }
            break;
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

// Runs of sound separated by at least `gap` silent frames: [first, last] frames.
std::vector<std::pair<std::int64_t, std::int64_t>> runs(const Written& w, std::int64_t gap) {
    std::vector<std::pair<std::int64_t, std::int64_t>> r;
    const int threshold = 16;
    for (std::int64_t i = 0; i < w.frames(); ++i) {
        bool loud = false;
        for (int c = 0; c < w.channels; ++c) loud = loud || std::abs(w.samples[i * w.channels + c]) > threshold;
        if (!loud) continue;
        if (!r.empty() && i - r.back().second <= gap) {
            r.back().second = i;
        } else {
            r.push_back({i, i});
        }
    }
    return r;
}

double peak(const Written& w, int channel, std::int64_t first, std::int64_t last) {
    int p = 0;
    for (std::int64_t i = first; i <= last && i < w.frames(); ++i) p = std::max(p, std::abs(int(w.samples[i * w.channels + channel])));
    return p / 32767.0;
}

void waitFor(const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        AudioDevice::poll();
    }
}

TEST(WaveOutput, WritesTheToneTheBalanceAndSilenceAfterStop) {
    fs::path dir = fs::temp_directory_path() / ("orb-wave-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string wave = (dir / "out.wav").string();
    std::string conf = (dir / "alsoft.conf").string();
    {
        std::ofstream c(conf);
        c << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
             "output-limiter = false\ndither = false\n"
             "[wave]\nfile = " << wave << "\n";
    }
    // OpenAL Soft reads these when it first initialises, which nothing in this
    // program has made it do yet.
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    AudioDevice::select(AudioDevice::Output::OpenAL);
    AudioDevice::open();
    ASSERT_EQ(AudioDevice::outputName(), "openal") << AudioDevice::lastError();

    // 1: a 200 ms tone at half amplitude, panned half right.
    auto tone = Sound::fromBytes(audiotest::wav(audiotest::tone(8820, 1, 440, 0.5)), "tone");
    auto ch = tone->play(0, 0, SoundTransform::create(1.0, 0.5));
    ASSERT_TRUE(ch);
    int completions = 0;
    ch->addEventListener(Event::SOUND_COMPLETE, [&completions](Event&) { ++completions; });
    waitFor([&] { return completions > 0; }, 3.0);
    EXPECT_EQ(completions, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));

    // 2: a long tone at 0.4, stopped after about 150 ms.
    auto longTone = Sound::fromBytes(audiotest::wav(audiotest::tone(88200, 1, 440, 0.4)), "long");
    auto ch2 = longTone->play(0, 0, SoundTransform::create(1.0, 0.0));
    ASSERT_TRUE(ch2);
    ch2->addEventListener(Event::SOUND_COMPLETE, [&completions](Event&) { ++completions; });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ch2->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    AudioDevice::poll();
    EXPECT_EQ(completions, 1);
    AudioDevice::close();  // completes the file

    Written w = readWave(wave);
    ASSERT_EQ(w.rate, 44100);
    ASSERT_EQ(w.channels, 2);
    auto r = runs(w, 2000);
    ASSERT_EQ(r.size(), 2u) << "sound runs in the output";

    // The first run is the whole 200 ms tone, right at 0.5 and left at 0.25.
    std::int64_t len1 = r[0].second - r[0].first + 1;
    EXPECT_NEAR(static_cast<double>(len1), 8820, 30);
    EXPECT_NEAR(peak(w, 0, r[0].first, r[0].second), 0.25, 0.01);
    EXPECT_NEAR(peak(w, 1, r[0].first, r[0].second), 0.5, 0.01);

    // The second is cut short by stop() and followed by silence to the end.
    std::int64_t len2 = r[1].second - r[1].first + 1;
    EXPECT_GT(len2, 44100 * 0.05);
    EXPECT_LT(len2, 44100 * 0.35);
    EXPECT_NEAR(peak(w, 0, r[1].first, r[1].second), 0.4, 0.01);
    EXPECT_NEAR(peak(w, 1, r[1].first, r[1].second), 0.4, 0.01);
    EXPECT_GT(w.frames() - r[1].second, 44100 * 0.1) << "silence after stop";

    fs::remove_all(dir);
}

}  // namespace
