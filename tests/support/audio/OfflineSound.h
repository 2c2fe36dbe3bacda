#pragma once
// The OpenAL output mixing into memory, for tests that check what was
// played: the mix moves only as the test asks for frames, so every length and
// gap in it is exact on any machine. Also the measures the tests take of it:
// runs of sound and their peaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "hostkit/media/AudioDevice.h"

namespace orbtest {

// Interleaved 16-bit stereo, as mixed.
struct Mixed {
    int rate = 0;
    std::vector<std::int16_t> samples;
    static constexpr int channels = 2;
    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size()) / channels; }
};

// Runs of sound (any channel above a small threshold) separated by more than
// `gap` silent frames: [first, last] frames of each.
inline std::vector<std::pair<std::int64_t, std::int64_t>> soundRuns(const Mixed& m, std::int64_t gap) {
    std::vector<std::pair<std::int64_t, std::int64_t>> r;
    const int threshold = 16;
    for (std::int64_t i = 0; i < m.frames(); ++i) {
        bool loud = false;
        for (int c = 0; c < Mixed::channels; ++c)
            loud = loud || std::abs(m.samples[i * Mixed::channels + c]) > threshold;
        if (!loud) continue;
        if (!r.empty() && i - r.back().second <= gap) {
            r.back().second = i;
        } else {
            r.push_back({i, i});
        }
    }
    return r;
}

// Largest absolute sample (0..1) of one channel over frames [first, last].
inline double soundPeak(const Mixed& m, int channel, std::int64_t first, std::int64_t last) {
    int p = 0;
    for (std::int64_t i = std::max<std::int64_t>(first, 0); i <= last && i < m.frames(); ++i)
        p = std::max(p, std::abs(int(m.samples[i * Mixed::channels + channel])));
    return p / 32767.0;
}

// Opens the OpenAL output as an in-memory mixer for its lifetime, and gives
// the sound card back after.
class OfflineSound {
public:
    explicit OfflineSound(int rate = 44100) {
        mixed_.rate = rate;
        hostkit::media::AudioDevice::renderOffline(rate);
        hostkit::media::AudioDevice::select(hostkit::media::AudioDevice::Output::OpenAL);
        hostkit::media::AudioDevice::open();
    }
    ~OfflineSound() {
        hostkit::media::AudioDevice::renderOffline(0);
        hostkit::media::AudioDevice::select(hostkit::media::AudioDevice::Output::Automatic);
    }
    OfflineSound(const OfflineSound&) = delete;
    OfflineSound& operator=(const OfflineSound&) = delete;

    bool isOpen() const { return hostkit::media::AudioDevice::outputName() == "openal"; }

    // Mixes `frames` more frames onto the record, then polls the device as a
    // frame does (completions arrive there).
    void mix(int frames) {
        auto block = hostkit::media::AudioDevice::render(frames);
        mixed_.samples.insert(mixed_.samples.end(), block.begin(), block.end());
        hostkit::media::AudioDevice::poll();
    }
    // Mixes `step` frames at a time until `done()` or `limit` frames; gives
    // the frames mixed.
    std::int64_t mixUntil(const std::function<bool()>& done, std::int64_t limit, int step) {
        std::int64_t n = 0;
        while (!done() && n < limit) {
            mix(step);
            n += step;
        }
        return n;
    }

    const Mixed& mixed() const { return mixed_; }

private:
    Mixed mixed_;
};

}  // namespace orbtest
