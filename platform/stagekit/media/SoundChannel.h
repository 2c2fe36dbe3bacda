#pragma once
// One playback of a Sound. It raises "soundComplete" once, on the main thread,
// when playback reaches its natural end (not after stop()).
#include <memory>

#include "stagekit/events/EventDispatcher.h"
#include "stagekit/media/SoundTransform.h"

namespace hostkit::media {
class AudioSource;
}

namespace stagekit::media {

class SoundChannel : public events::EventDispatcher {
public:
    // Made by Sound::play for a source that is already playing.
    SoundChannel(std::shared_ptr<hostkit::media::AudioSource> source, const SoundTransform& transform);
    ~SoundChannel() override;

    // Play position in milliseconds (the sound's length after the end, the
    // stop position after stop()).
    double get_position() const;
    // Peak amplitude (0..1) of each side now, after volume and pan.
    double get_leftPeak() const;
    double get_rightPeak() const;

    // A copy of the channel's transform.
    std::shared_ptr<SoundTransform> get_soundTransform() const;
    // Applies volume and pan of the given transform at once (its values are
    // copied; a null transform changes nothing).
    void set_soundTransform(const std::shared_ptr<SoundTransform>& value);

    void stop();

    // The audio source behind the channel (its `pitch` is the playback rate).
    const std::shared_ptr<hostkit::media::AudioSource>& audioSource() const { return source_; }

private:
    friend class Sound;
    void onSourceComplete();
    void apply();

    std::shared_ptr<hostkit::media::AudioSource> source_;
    SoundTransform transform_;
};

}  // namespace stagekit::media
