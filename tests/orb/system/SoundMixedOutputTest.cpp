// Engine sounds played through OpenAL Soft's wave writer: the file it writes
// holds each sound at its composed volume (master × group × own) for its
// length, and a mute reaches a playing sound at the next update.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "WavBytes.h"
#include "hostkit/media/AudioDevice.h"
#include "orb/OrbG.h"
#include "orb/system/OrbSound.h"
#include "orb/system/OrbSoundGroup.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "stagekit/media/Sound.h"

namespace {

namespace AudioDevice = hostkit::media::AudioDevice;
namespace fs = std::filesystem;
using orb::OrbG;
using orb::system::OrbSoundGroup;
using orb::system::frontEnds::SoundFrontEnd;
using stagekit::media::Sound;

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

// Runs of sound separated by more than `gap` silent frames: [first, last].
std::vector<std::pair<std::int64_t, std::int64_t>> runs(const Written& w, std::int64_t gap) {
    std::vector<std::pair<std::int64_t, std::int64_t>> r;
    for (std::int64_t i = 0; i < w.frames(); ++i) {
        bool loud = false;
        for (int c = 0; c < w.channels; ++c) loud = loud || std::abs(w.samples[i * w.channels + c]) > 16;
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

// Frames of about 16 ms: the device delivers completions, the front end updates.
void runFrames(const std::shared_ptr<SoundFrontEnd>& front, const std::function<bool()>& done,
               double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        AudioDevice::poll();
        front->update(1.0 / 60);
    }
}

TEST(SoundWaveOutput, EngineSoundsReachTheFileAtTheirComposedVolume) {
    fs::path dir = fs::temp_directory_path() / ("orb-engine-wave-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string wave = (dir / "out.wav").string();
    const std::string conf = (dir / "alsoft.conf").string();
    {
        std::ofstream c(conf);
        c << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
             "output-limiter = false\ndither = false\n[wave]\nfile = "
          << wave << "\n";
    }
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    AudioDevice::select(AudioDevice::Output::OpenAL);
    AudioDevice::open();
    ASSERT_EQ(AudioDevice::outputName(), "openal") << AudioDevice::lastError();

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
    runFrames(
        front, [&] { return completions > 0; }, 3.0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s->exists) << "emptied for reuse";
    std::this_thread::sleep_for(std::chrono::milliseconds(150));

    // A long tone at full volume, muted after about 150 ms.
    front->set_volume(1);
    auto longTone = Sound::fromBytes(audiotest::wav(audiotest::tone(88200, 1, 440, 0.4)), "long");
    auto l = front->play(longTone);
    ASSERT_TRUE(l->_channel);
    auto start = std::chrono::steady_clock::now();
    runFrames(
        front, [&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(150); },
        1.0);
    front->toggleMuted();
    runFrames(
        front, [] { return false; }, 0.3);
    EXPECT_TRUE(l->_channel) << "still playing, silently";
    front->destroy(true);
    AudioDevice::close();  // completes the file
    OrbG::sound = saved;

    Written w = readWave(wave);
    ASSERT_EQ(w.rate, 44100);
    ASSERT_EQ(w.channels, 2);
    auto r = runs(w, 2000);
    ASSERT_EQ(r.size(), 2u) << "sound runs in the output";
    EXPECT_NEAR(static_cast<double>(r[0].second - r[0].first + 1), 8820, 30);
    EXPECT_NEAR(peak(w, 0, r[0].first, r[0].second), 0.3, 0.01);
    EXPECT_NEAR(peak(w, 1, r[0].first, r[0].second), 0.3, 0.01);
    const std::int64_t muted = r[1].second - r[1].first + 1;
    EXPECT_GT(muted, 44100 * 0.1);
    EXPECT_LT(muted, 44100 * 0.4);
    EXPECT_NEAR(peak(w, 0, r[1].first, r[1].second), 0.4, 0.01);
    EXPECT_GT(w.frames() - r[1].second, 44100 * 0.2) << "silence after the mute";

    fs::remove_all(dir);
}

}  // namespace
