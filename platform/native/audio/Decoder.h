#pragma once
// Decoding of sound files (WAV, Ogg Vorbis and whatever else libsndfile reads)
// into 16-bit PCM held in memory. Embedded data is read in place through
// libsndfile's virtual I/O: the caller's bytes are never copied.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace native::audio {

// Tags found in the file (Vorbis comments, WAV INFO chunks); absent when the
// file has none.
struct Tags {
    std::optional<std::string> title;
    std::optional<std::string> artist;
    std::optional<std::string> album;
    std::optional<std::string> comment;
    std::optional<std::string> date;
    std::optional<std::string> genre;
    std::optional<std::string> track;

    bool empty() const { return !title && !artist && !album && !comment && !date && !genre && !track; }
};

// Decoded sound: interleaved signed 16-bit samples, one or two channels.
// Files with more channels keep their first two.
struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;
    Tags tags;

    std::int64_t frames() const {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
    // Exact length in milliseconds.
    double lengthMs() const { return rate > 0 ? static_cast<double>(frames()) * 1000.0 / rate : 0.0; }
};

// Decodes a whole file held in memory. `what` names the data in error texts.
// Throws runtime::Exception with a clear text for empty, unknown, corrupt or
// truncated data.
Pcm decode(std::span<const std::uint8_t> bytes, const std::string& what);

// Decodes a file from disk. Throws runtime::Exception when it cannot be read
// or decoded.
Pcm decodeFile(const std::string& path);

}  // namespace native::audio
