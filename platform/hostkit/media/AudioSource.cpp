/*
 * Drives one playback of a buffer through a native voice. play() acquires a voice from the engine
 * on first use, pushes the stored pitch and gains to it and registers the source with AudioDevice,
 * whose poll calls update(). update() restarts the voice for the remaining loops; at the final end
 * it records the position and releases the voice. stop() releases at once and drops onComplete.
 * Pitch and gains live here, so they outlast each voice.
 */
#include "hostkit/media/AudioSource.h"

#include <cmath>

#include "hostkit/media/AudioDevice.h"
#include "native/audio/Engine.h"

namespace hostkit::media {

std::shared_ptr<AudioSource> AudioSource::create(std::shared_ptr<AudioBuffer> buffer) {
    return std::make_shared<AudioSource>(std::move(buffer));
}

AudioSource::AudioSource(std::shared_ptr<AudioBuffer> buffer) : buffer_(std::move(buffer)) {}

AudioSource::~AudioSource() = default;

bool AudioSource::play(double startMs, int loops) {
    if (!buffer_) return false;
    if (std::isnan(startMs) || startMs < 0) startMs = 0;
    if (!voice_) {
        voice_ = native::audio::Engine::acquire(buffer_->clip());
        if (!voice_) return false;
    }
    startMs_ = startMs;
    // loops counts extra passes: play(0, 2) plays three times; a negative count is taken as 0.
    loopsLeft_ = loops > 0 ? loops : 0;
    voice_->setPitch(pitch_);
    voice_->setGains(gainLeft_, gainRight_);
    voice_->start(startMs);
    position_ = voice_->positionMs();
    // Requires a shared_ptr owner: shared_from_this() throws std::bad_weak_ptr on a source not
    // held by one, which create() provides.
    AudioDevice::track(shared_from_this());
    return true;
}

void AudioSource::stop() {
    onComplete = nullptr;
    if (voice_) {
        voice_->stop();
        position_ = voice_->positionMs();
        voice_.reset();
    }
    AudioDevice::untrack(this);
}

bool AudioSource::get_playing() { return voice_ && voice_->playing(); }

double AudioSource::get_position() {
    if (voice_) position_ = voice_->positionMs();
    return position_;
}

double AudioSource::set_pitch(double value) {
    if (std::isnan(value)) return value;
    pitch_ = value < 0 ? 0 : value;
    if (voice_) voice_->setPitch(pitch_);
    return value;
}

void AudioSource::setGains(double left, double right) {
    gainLeft_ = std::isnan(left) || left < 0 ? 0 : left;
    gainRight_ = std::isnan(right) || right < 0 ? 0 : right;
    if (voice_) voice_->setGains(gainLeft_, gainRight_);
}

void AudioSource::peaks(double& left, double& right) {
    left = 0;
    right = 0;
    if (!voice_ || !voice_->playing()) return;
    const auto& clip = *buffer_->clip();
    // The data within 10 ms either side of the play position.
    const std::int64_t half = std::max<std::int64_t>(1, clip.rate() / 100);
    const auto at = static_cast<std::int64_t>(voice_->positionFrames());
    double l = 0;
    double r = 0;
    clip.peaks(at - half, at + half, l, r);
    // Peaks are scaled by the gains and capped at 1, so a gain of 2 on a 0.7 peak reports 1.
    left = std::min(1.0, l * gainLeft_);
    right = std::min(1.0, r * gainRight_);
}

bool AudioSource::update() {
    if (!voice_) return false;
    if (!voice_->ended()) return false;
    if (loopsLeft_ > 0) {
        --loopsLeft_;
        voice_->start(startMs_);
        // A start at or past the end ends at once: no more passes then.
        if (!voice_->ended()) return false;
        loopsLeft_ = 0;
    }
    position_ = voice_->positionMs();
    voice_.reset();
    return true;
}

}  // namespace hostkit::media
