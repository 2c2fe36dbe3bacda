/*
 * Wraps one playing audio source. Position, peaks and stopping are passed straight to the source.
 * The channel keeps its own copy of the transform and pushes that transform's gains to the source
 * on each change. Sound, as a friend, calls onSourceComplete to raise the completion event.
 */
#include "stagekit/media/SoundChannel.h"

#include "hostkit/media/AudioSource.h"

namespace stagekit::media {

SoundChannel::SoundChannel(std::shared_ptr<hostkit::media::AudioSource> source,
                           const SoundTransform& transform)
    : source_(std::move(source)), transform_(transform) {}

SoundChannel::~SoundChannel() = default;

double SoundChannel::get_position() const { return source_->get_position(); }

double SoundChannel::get_leftPeak() const {
    double l = 0, r = 0;
    source_->peaks(l, r);
    return l;
}

double SoundChannel::get_rightPeak() const {
    double l = 0, r = 0;
    source_->peaks(l, r);
    return r;
}

// Returns a new object on each call, so changing it does nothing to the channel until it is passed
// back to set_soundTransform.
std::shared_ptr<SoundTransform> SoundChannel::get_soundTransform() const {
    return SoundTransform::create(transform_.volume, transform_.pan);
}

void SoundChannel::set_soundTransform(const std::shared_ptr<SoundTransform>& value) {
    if (!value) return;
    transform_ = *value;
    apply();
}

void SoundChannel::apply() {
    double l = 1, r = 1;
    transform_.gains(l, r);
    source_->setGains(l, r);
}

void SoundChannel::stop() { source_->stop(); }

void SoundChannel::onSourceComplete() {
    events::Event e(events::Event::SOUND_COMPLETE);
    dispatchEvent(e);
}

}  // namespace stagekit::media
