#pragma once
// Decoded sound data: the PCM of a WAV or Ogg Vorbis file, ready to play on
// any number of audio sources at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace native::audio {
class Clip;
}

namespace hostkit::media {

class AudioBuffer {
public:
    // Tags of the file (Vorbis comments, WAV INFO); absent when not given.
    struct Tags {
        std::optional<std::string> title;
        std::optional<std::string> artist;
        std::optional<std::string> album;
        std::optional<std::string> comment;
        std::optional<std::string> year;
        std::optional<std::string> genre;
        std::optional<std::string> track;
    };

    // Decodes a file held in memory, read in place (the bytes are not
    // copied and need to live only for this call). `name` appears in error
    // texts. Throws runtime::Exception for empty, unknown, corrupt or
    // truncated data.
    static std::shared_ptr<AudioBuffer> fromBytes(std::span<const std::uint8_t> bytes,
                                                  const std::string& name = "data");
    // Decodes an embedded resource (runtime::Resources); null when there is
    // no resource of that name, an exception when its data cannot be decoded.
    static std::shared_ptr<AudioBuffer> fromResource(const std::string& name);
    // Decodes a file. Throws runtime::Exception when it cannot be read or decoded.
    static std::shared_ptr<AudioBuffer> fromFile(const std::string& path);

    int sampleRate() const;
    int channels() const;
    std::int64_t frames() const;
    // Exact length in milliseconds.
    double lengthMs() const;
    const Tags& tags() const { return tags_; }
    bool hasTags() const;

    const std::shared_ptr<native::audio::Clip>& clip() const { return clip_; }

    explicit AudioBuffer(std::shared_ptr<native::audio::Clip> clip, Tags tags);

private:
    std::shared_ptr<native::audio::Clip> clip_;
    Tags tags_;
};

}  // namespace hostkit::media
