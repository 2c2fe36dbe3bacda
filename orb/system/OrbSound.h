#pragma once
// One playable sound: the sound data, the channel that plays it while it
// sounds and the volume and pan given to that channel. Its audible volume is
// recomputed at every update step from its own volume, its sound group's, the
// master volume and mute of OrbG.sound and an optional attenuation by the
// distance to a target object. It loops back to a loop start, stops at an
// optional end time, calls a completion callback, empties itself for reuse
// when it completes with autoDestroy, pauses and resumes across a loss of
// window focus, and reads the peak amplitudes of its playing channel.
//
// A sound object exists only once a load operation (init) has run; the sound
// front end keeps every sound object in its recycling list and updates the
// existing, active ones once per step.
#include <memory>
#include <optional>
#include <string>

#include "orb/OrbBasic.h"
#include "orb/OrbClass.h"
#include "orb/system/SoundAssetRef.h"
#include "runtime/Func.h"

namespace stagekit::events {
class Event;
}
namespace stagekit::media {
class Sound;
class SoundChannel;
class SoundTransform;
}  // namespace stagekit::media

namespace orb {
class OrbObject;
}

namespace orb::system {

class OrbSoundGroup;

class OrbSound : public OrbBasic {
    ORB_CLASS(OrbSound, OrbBasic)

    using Callback = runtime::Func<void()>;

    void construct();

    // The asset library's sound for an id of kind "SOUND", else "MUSIC"
    // (cached); null for an id of neither kind.
    static std::shared_ptr<stagekit::media::Sound> librarySound(const std::string& id);
    // The sound data an asset reference stands for, or null.
    static std::shared_ptr<stagekit::media::Sound> resolve(const SoundAssetRef& asset);

    std::shared_ptr<OrbSound> loadEmbedded(const SoundAssetRef& asset, bool looped = false,
                                           bool autoDestroy = false, Callback onComplete = nullptr);
    // Loads sound data from a file URL; the data arrives on a later frame,
    // then onLoad runs (unless this object was reset or destroyed meanwhile).
    std::shared_ptr<OrbSound> loadStream(const std::string& url, bool looped = false,
                                         bool autoDestroy = false, Callback onComplete = nullptr,
                                         Callback onLoad = nullptr);
    std::shared_ptr<OrbSound> init(bool looped = false, bool autoDestroy = false,
                                   Callback onComplete = nullptr);

    // A playing sound is left alone unless forceRestart; a paused one resumes
    // where it was (startTime is then ignored). endTime replaces the end time.
    std::shared_ptr<OrbSound> play(bool forceRestart = false, double startTime = 0,
                                   std::optional<double> endTime = std::nullopt);
    std::shared_ptr<OrbSound> resume();
    std::shared_ptr<OrbSound> pause();
    void startSound(double startTime);
    // Completion of one pass: the channel's "soundComplete" or the end time.
    void stopped(stagekit::events::Event* event = nullptr);
    void cleanup(bool destroySound, bool resetPosition = true);
    void reset();
    void updateTransform();

    // Stores the volume clamped to 0..1 and returns the argument as given.
    double set_volume(double value);
    double get_volume() const { return _volume; }
    double set_pitch(double value);
    double get_pitch() const { return _pitch; }
    std::shared_ptr<OrbSoundGroup> set_group(const std::shared_ptr<OrbSoundGroup>& newGroup);
    std::shared_ptr<OrbSoundGroup> get_group() const { return group.lock(); }

    // Attenuates the sound by the distance from (x, y) to the target: silent
    // at radius and beyond; with pan, also panned by the horizontal offset.
    // A radius of 0 or less leaves the sound unattenuated.
    std::shared_ptr<OrbSound> proximity(double x, double y, std::shared_ptr<OrbObject> target, double radius,
                                        bool pan = true);

    void gotID3(stagekit::events::Event* event = nullptr);
    void onFocus();
    void onFocusLost();

    void update(double elapsed) override;
    void kill() override;
    void destroy() override;

    bool get_playing() const { return _channel != nullptr; }
    bool get_paused() const { return _paused; }
    double get_time() const { return _time; }
    double get_length() const { return _length; }

    double x = 0;
    double y = 0;
    bool persist = false;
    std::optional<std::string> name;
    std::optional<std::string> artist;
    double amplitude = 0;
    double amplitudeLeft = 0;
    double amplitudeRight = 0;
    bool autoDestroy = false;
    Callback onComplete;
    // Written only through set_group; the group's own list holds its sounds.
    std::weak_ptr<OrbSoundGroup> group;
    bool looped = false;
    double loopTime = 0;
    std::optional<double> endTime = 0.0;
    std::shared_ptr<stagekit::media::Sound> _sound;
    std::shared_ptr<stagekit::media::SoundChannel> _channel;
    std::shared_ptr<stagekit::media::SoundTransform> _transform;
    bool _paused = false;
    double _volume = 1;
    double _time = 0;
    double _length = 0;
    double _pitch = 1;
    double _volumeAdjust = 1;
    std::shared_ptr<OrbObject> _target;
    double _radius = 0;
    bool _proximityPan = false;
    bool _alreadyPaused = false;

private:
    void onChannelComplete(stagekit::events::Event& event);
    void onID3(stagekit::events::Event& event);
    void onStreamComplete(stagekit::events::Event& event);
    void dropChannel();

    // The load callback of the stream in flight.
    Callback _onLoad;
};

}  // namespace orb::system
