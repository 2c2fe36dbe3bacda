// Plays known tones through OpenAL Soft's wave writer and checks the file it
// wrote: each tone's length and peaks under volume (amplifying too), pan and
// pitch, and silence after stop().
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
#include "hostkit/media/AudioSource.h"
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
    std::int64_t frames() const {
        return channels ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
};

std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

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
        for (int c = 0; c < w.channels; ++c)
            loud = loud || std::abs(w.samples[i * w.channels + c]) > threshold;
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
    for (std::int64_t i = first; i <= last && i < w.frames(); ++i)
        p = std::max(p, std::abs(int(w.samples[i * w.channels + channel])));
    return p / 32767.0;
}

void waitFor(const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        AudioDevice::poll();
    }
}

TEST(WaveOutput, WritesTonesAsTransformedAndSilenceAfterStop) {
    fs::path dir = fs::temp_directory_path() / ("orb-wave-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string wave = (dir / "out.wav").string();
    std::string conf = (dir / "alsoft.conf").string();
    {
        std::ofstream c(conf);
        c << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
             "output-limiter = false\ndither = false\n"
             "[wave]\nfile = "
          << wave << "\n";
    }
    // OpenAL Soft reads these when it first initialises, which nothing in this
    // program has made it do yet.
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    AudioDevice::select(AudioDevice::Output::OpenAL);
    AudioDevice::open();
    ASSERT_EQ(AudioDevice::outputName(), "openal") << AudioDevice::lastError();

    // Tones played one after another, each checked in the output below.
    struct Segment {
        const char* what;
        int channels;
        double amplitude;
        double volume, pan, pitch;
        double frames;       // expected length in the output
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
        waitFor([&] { return completions > before; }, 3.0);
        EXPECT_EQ(completions, before + 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }

    // Last, a long tone at 0.4, stopped after about 150 ms.
    auto longTone = Sound::fromBytes(audiotest::wav(audiotest::tone(88200, 1, 440, 0.4)), "long");
    auto ch2 = longTone->play(0, 0, SoundTransform::create(1.0, 0.0));
    ASSERT_TRUE(ch2);
    int before = completions;
    ch2->addEventListener(Event::SOUND_COMPLETE, [&completions](Event&) { ++completions; });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ch2->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    AudioDevice::poll();
    EXPECT_EQ(completions, before);
    AudioDevice::close();  // completes the file

    Written w = readWave(wave);
    ASSERT_EQ(w.rate, 44100);
    ASSERT_EQ(w.channels, 2);
    auto r = runs(w, 2000);
    const size_t n = std::size(segments);
    ASSERT_EQ(r.size(), n + 1) << "sound runs in the output";
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(segments[i].what);
        double len = static_cast<double>(r[i].second - r[i].first + 1);
        EXPECT_NEAR(len, segments[i].frames, 30);
        EXPECT_NEAR(peak(w, 0, r[i].first, r[i].second), segments[i].left, 0.01);
        EXPECT_NEAR(peak(w, 1, r[i].first, r[i].second), segments[i].right, 0.01);
    }

    // The long tone is cut short by stop() and followed by silence to the end.
    std::int64_t len2 = r[n].second - r[n].first + 1;
    EXPECT_GT(len2, 44100 * 0.05);
    EXPECT_LT(len2, 44100 * 0.35);
    EXPECT_NEAR(peak(w, 0, r[n].first, r[n].second), 0.4, 0.01);
    EXPECT_NEAR(peak(w, 1, r[n].first, r[n].second), 0.4, 0.01);
    EXPECT_GT(w.frames() - r[n].second, 44100 * 0.1) << "silence after stop";

    fs::remove_all(dir);
}

}  // namespace
