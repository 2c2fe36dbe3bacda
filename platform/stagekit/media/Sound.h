#pragma once
// Sound data that can be played any number of times at once.
//
// A sound is made from a file's bytes (an embedded asset: WAV or Ogg Vorbis,
// decoded in place), or empty and then loaded from a file with load(). A load
// delivers on a later frame: "id3" when the file has tags, then "complete";
// or "ioError" when the file cannot be read or decoded (loadError() says why).
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "stagekit/events/EventDispatcher.h"
#include "stagekit/media/ID3Info.h"
#include "stagekit/media/SoundChannel.h"
#include "stagekit/media/SoundTransform.h"
#include "stagekit/net/URLRequest.h"

namespace hostkit::media {
class AudioBuffer;
}

namespace stagekit::media {

class Sound : public events::EventDispatcher {
public:
    static constexpr const char* IO_ERROR = "ioError";

    // An empty sound (length 0), ready for load().
    static std::shared_ptr<Sound> create();
    // Decodes a sound file held in memory (the bytes are read in place and
    // need not outlive the call). Throws runtime::Exception with a clear text
    // for data that is empty, of an unknown kind, corrupt or truncated.
    static std::shared_ptr<Sound> fromBytes(std::span<const std::uint8_t> bytes,
                                            const std::string& name = "data");
    // The same for an embedded resource; null when no resource has the name.
    static std::shared_ptr<Sound> fromResource(const std::string& name);
    // A sound over decoded data.
    static std::shared_ptr<Sound> fromBuffer(std::shared_ptr<hostkit::media::AudioBuffer> buffer);

    Sound();
    ~Sound() override;

    // Loads a file ("file://" URL or path) on a later frame; see above. A
    // later load replaces an earlier one that has not delivered yet.
    void load(const net::URLRequest& request);

    // Length in whole milliseconds; 0 while empty.
    double get_length() const;
    const ID3Info& get_id3() const { return id3_; }
    // Why the last load failed (empty when it did not).
    const std::string& loadError() const { return loadError_; }

    // Plays from startTime (milliseconds), then `loops` more times from there.
    // Null when the sound is empty or every voice is busy.
    std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0,
                                       const std::shared_ptr<SoundTransform>& sndTransform = nullptr);

    const std::shared_ptr<hostkit::media::AudioBuffer>& buffer() const { return buffer_; }

private:
    void setBuffer(std::shared_ptr<hostkit::media::AudioBuffer> buffer);
    void finishLoad(int serial, const std::string& path);

    std::shared_ptr<hostkit::media::AudioBuffer> buffer_;
    ID3Info id3_;
    std::string loadError_;
    int loadSerial_ = 0;
};

}  // namespace stagekit::media
