#pragma once
// The voice engine behind the sound classes: a bounded pool of voices that
// play decoded clips on one of two outputs.
//
//  - OpenAL Soft: the device is opened lazily, at the first voice. Every voice
//    is a pair of sources fed with the clip's left and right channel (each as
//    a stereo buffer with the other side silent, routed straight to the output
//    channels), so volume and a left/right balance apply to mono and stereo
//    data alike; pitch is AL_PITCH.
//  - Silent: no device. Voices play nothing, but their positions advance with
//    runtime::Clock (times pitch) and they end when the clip does, so
//    positions and completions are deterministic under a manual clock.
//
// With Output::Automatic a device that cannot be opened (no sound card, no
// server) gives the silent output; nothing fails for lack of audio hardware.
// When the device disconnects or is closed, playing voices carry on silently
// from where they were.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "native/audio/Decoder.h"

namespace native::audio {

enum class Output { Automatic, OpenAL, Silent };

// A decoded sound ready to play; the device buffers are made on first use.
class Clip {
public:
    explicit Clip(Pcm pcm);
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    const Pcm& pcm() const { return pcm_; }
    std::int64_t frames() const { return frames_; }
    int rate() const { return pcm_.rate; }
    double lengthMs() const { return pcm_.lengthMs(); }

    // Largest absolute sample value (0..1) of each channel over the frames
    // [first, last); a mono clip gives the same value for both.
    void peaks(std::int64_t first, std::int64_t last, double& left, double& right) const;

private:
    friend class Engine;
    friend class Voice;
    Pcm pcm_;
    std::int64_t frames_;
    unsigned buffers_[2] = {0, 0};
    int generation_ = -1;
};

// One playing voice. Made by Engine::acquire; destroying it gives the voice
// back to the pool.
class Voice {
public:
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Starts (or restarts) playback at startMs into the clip.
    void start(double startMs);
    // Stops playback; the position stays where it was.
    void stop();
    bool playing();
    // True once playback has reached the end of the clip by itself.
    bool ended();
    // Current position in the clip, milliseconds.
    double positionMs();
    // Current position in frames.
    double positionFrames();

    // Gain of the left and the right output channel (1 = unchanged). Gains
    // above 1 amplify as far as the output allows.
    void setGains(double left, double right);
    // Playback rate factor (1 = normal); negative values count as 0.
    void setPitch(double pitch);
    double pitch() const { return pitch_; }

    const std::shared_ptr<Clip>& clip() const { return clip_; }
    // True while the voice sounds on a device (false on the silent output).
    bool onDevice() const { return sources_[0] != 0; }

private:
    friend class Engine;
    explicit Voice(std::shared_ptr<Clip> clip);
    void anchor(double frame);
    void moveToSilence();
    void applyGains();

    enum class State { Idle, Playing, Stopped, Ended };
    std::shared_ptr<Clip> clip_;
    State state_ = State::Idle;
    double frame_ = 0;     // position at the anchor (silent) or when stopped
    double anchorMs_ = 0;  // clock reading at the anchor (silent)
    double pitch_ = 1;
    double gainLeft_ = 1;
    double gainRight_ = 1;
    unsigned sources_[2] = {0, 0};
    int generation_ = -1;
};

class Engine {
public:
    // Chooses the output. Closes the device if one is open (playing voices go
    // on silently); the next voice opens the chosen output.
    static void select(Output output);
    static Output selected();
    // The output in use: "openal", "silent", or "" before anything opened one.
    static std::string activeName();
    // Why the device could not be opened (empty when it could, or was not tried).
    static std::string lastError();
    // Opens the output now (otherwise the first voice does).
    static void open();
    // Closes the device; playing voices carry on silently.
    static void close();

    // Voices that may play at once (default 32).
    static void setMaxVoices(int n);
    static int maxVoices();
    static int voicesInUse();

    // A voice for the clip, or none when every voice is busy (or the device
    // cannot give another source).
    static std::unique_ptr<Voice> acquire(const std::shared_ptr<Clip>& clip);

    // Checks the device once per frame: a disconnected device is closed.
    static void poll();

    // Largest gain a voice can apply (unbounded on the silent output).
    static double gainLimit();

    // With a rate above 0, the OpenAL output opens as a device that mixes
    // 16-bit stereo at that rate into memory instead of playing: its time
    // moves only as render() takes frames, so what it holds at any point is
    // exact, however fast the machine is. 0 goes back to the sound card.
    // Closes the device that is open.
    static void renderOffline(int rate);
    // Mixes the next `frames` frames of the offline output (interleaved left,
    // right); empty when that output is not the one open.
    static std::vector<std::int16_t> render(int frames);

private:
    static void shutDown(bool readPositions);
};

}  // namespace native::audio
