#pragma once
// One playback of an audio buffer: the voice behind a sound channel. It has a
// position, a playback rate (`pitch`), a gain per output channel, and calls
// `onComplete` on the main thread when playback reaches its natural end
// (detected by AudioDevice::poll, which the main loop runs once per frame).
#include <cstdint>
#include <memory>

#include "hostkit/media/AudioBuffer.h"
#include "runtime/Func.h"

namespace native::audio {
class Voice;
}

namespace hostkit::media {

class AudioSource : public std::enable_shared_from_this<AudioSource> {
public:
    static std::shared_ptr<AudioSource> create(std::shared_ptr<AudioBuffer> buffer);
    explicit AudioSource(std::shared_ptr<AudioBuffer> buffer);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Starts playing at startMs, then plays `loops` more passes from startMs.
    // False (and nothing plays) when every voice of the device is busy.
    // Restarting a playing source starts it over.
    bool play(double startMs = 0, int loops = 0);
    // Stops playback: the position stays and onComplete is dropped, so it is
    // not called for this playback.
    void stop();
    bool get_playing();

    // Position in the buffer, milliseconds. After the natural end it is the
    // buffer's length; after stop() the position where it stopped.
    double get_position();

    // Playback rate factor (1 = normal speed and pitch); applies at once to a
    // playing source and otherwise at the next play.
    double get_pitch() const { return pitch_; }
    double set_pitch(double value);

    // Gain of the left and right output channel (volume and balance); above
    // 1 amplifies as far as the output allows.
    void setGains(double left, double right);
    double gainLeft() const { return gainLeft_; }
    double gainRight() const { return gainRight_; }

    // Peak amplitude (0..1) of each output channel in the data around the
    // play position, after the gains; 0 when not playing.
    void peaks(double& left, double& right);

    const std::shared_ptr<AudioBuffer>& buffer() const { return buffer_; }

    // Called once at the natural end of a playback (after the last loop). It
    // is cleared before it is called, and by stop().
    runtime::Func<void()> onComplete;

    // AudioDevice::poll's per-frame check: restarts a loop, or releases the
    // voice at the end. True when the playback has just completed.
    bool update();

private:
    std::shared_ptr<AudioBuffer> buffer_;
    std::unique_ptr<native::audio::Voice> voice_;
    double startMs_ = 0;
    int loopsLeft_ = 0;
    double position_ = 0;
    double pitch_ = 1;
    double gainLeft_ = 1;
    double gainRight_ = 1;
};

}  // namespace hostkit::media
