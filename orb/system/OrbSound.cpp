/*
 * Plays one sound through a channel, with pitch, looping, an optional end time and pausing on loss
 * of focus. Its volume is the product of master, group, own and proximity factors. loadEmbedded or
 * loadStream resets the object, gets the sound data and calls init; play, pause and resume then
 * open and drop channels through startSound and cleanup. When a channel ends, or update reaches
 * endTime, stopped runs onComplete and then loops or stops the sound. update has to be called each
 * frame for proximity, amplitude and endTime to take effect.
 */
#include "orb/system/OrbSound.h"

#include <algorithm>

#include "hostkit/media/AudioSource.h"
#include "orb/OrbObject.h"
#include "orb/OrbServices.h"
#include "orb/math/OrbPoint.h"
#include "orb/system/OrbSoundGroup.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/events/Event.h"
#include "stagekit/media/Sound.h"
#include "stagekit/media/SoundChannel.h"
#include "stagekit/media/SoundTransform.h"
#include "stagekit/net/URLRequest.h"
#include "stagekit/utils/Assets.h"

namespace orb::system {

using stagekit::events::Event;
using stagekit::media::Sound;
using stagekit::media::SoundTransform;
using Listener = stagekit::events::EventDispatcher::Listener;

std::shared_ptr<Sound> OrbSound::librarySound(const std::string& id) {
    using stagekit::utils::Assets;
    // An id is looked up among the library's sounds and music; an unknown id gives no sound.
    if (Assets::exists(id, "SOUND") || Assets::exists(id, "MUSIC")) return Assets::getSound(id, true);
    return nullptr;
}

std::shared_ptr<Sound> OrbSound::resolve(const SoundAssetRef& asset) {
    // Direct sound data takes priority over a class, and a class over a library id.
    if (asset.sound) return asset.sound;
    if (asset.soundClass) {
        // A class whose instance is not sound data gives none.
        return std::dynamic_pointer_cast<Sound>(asset.soundClass->createInstance());
    }
    if (asset.id) return librarySound(*asset.id);
    return nullptr;
}

void OrbSound::construct() {
    OrbBasic::construct();
    reset();
}

void OrbSound::reset() {
    // destroy runs first, so a reset also stops the channel, drops the sound and its listeners,
    // and clears exists.
    destroy();
    x = 0;
    y = 0;
    _time = 0;
    _paused = false;
    _volume = 1;
    _volumeAdjust = 1;
    looped = false;
    loopTime = 0;
    endTime = 0.0;
    _target = nullptr;
    _radius = 0;
    _proximityPan = false;
    set_visible(false);
    amplitude = 0;
    amplitudeLeft = 0;
    amplitudeRight = 0;
    autoDestroy = false;
    if (_transform) {
        _transform->pan = 0;
    } else {
        _transform = SoundTransform::create(1, 0);
    }
}

void OrbSound::destroy() {
    _transform = nullptr;
    set_exists(false);
    set_active(false);
    _target = nullptr;
    name = std::nullopt;
    artist = std::nullopt;
    dropChannel();
    if (_sound) {
        _sound->removeEventListener(Event::ID3, Listener(this, &OrbSound::onID3));
        _sound = nullptr;
    }
    _onLoad = nullptr;
    onComplete = nullptr;
    OrbBasic::destroy();
}

void OrbSound::kill() {
    OrbBasic::kill();
    // Unlike destroy, this keeps the sound data loaded: only the channel is stopped and the
    // position rewound.
    cleanup(false, true);
}

void OrbSound::dropChannel() {
    if (!_channel) return;
    // Held until the listener is gone: the channel may be dispatching to us.
    auto channel = _channel;
    channel->removeEventListener(Event::SOUND_COMPLETE, Listener(this, &OrbSound::onChannelComplete));
    channel->stop();
    _channel = nullptr;
}

void OrbSound::cleanup(bool destroySound, bool resetPosition) {
    if (destroySound) {
        reset();
        return;
    }
    dropChannel();
    set_active(false);
    if (resetPosition) {
        _time = 0;
        _paused = false;
    }
}

std::shared_ptr<OrbSound> OrbSound::loadEmbedded(const SoundAssetRef& asset, bool looped_, bool autoDestroy_,
                                                 Callback onComplete_) {
    // A null asset leaves the object, and anything it is playing, untouched.
    if (asset.isNull()) return self<OrbSound>();
    // The reset clears exists and init sets it again, even when resolve finds no sound. In that
    // case startSound has nothing to play.
    cleanup(true);
    _sound = resolve(asset);
    return init(looped_, autoDestroy_, std::move(onComplete_));
}

std::shared_ptr<OrbSound> OrbSound::loadStream(const std::string& url, bool looped_, bool autoDestroy_,
                                               Callback onComplete_, Callback onLoad) {
    cleanup(true);
    _sound = Sound::create();
    auto me = self<OrbSound>();
    // Neither registration keeps this object alive: the sound data is ours.
    _sound->addEventListener(Event::ID3, me, &OrbSound::onID3, false, 0, true);
    _sound->addEventListener(Event::COMPLETE, me, &OrbSound::onStreamComplete, false, 0, true);
    _onLoad = std::move(onLoad);
    _sound->load(stagekit::net::URLRequest(url));
    return init(looped_, autoDestroy_, std::move(onComplete_));
}

void OrbSound::onStreamComplete(Event& event) {
    // The listener is removed from whichever sound fired, even one that has been given up, so none
    // keeps calling back.
    if (event.target)
        event.target->removeEventListener(Event::COMPLETE, Listener(this, &OrbSound::onStreamComplete));
    // Data of a load that this object has since given up is ignored.
    if (!_sound || event.target != _sound.get()) return;
    _length = _sound->get_length();
    if (auto onLoad = _onLoad) onLoad();
}

std::shared_ptr<OrbSound> OrbSound::init(bool looped_, bool autoDestroy_, Callback onComplete_) {
    looped = looped_;
    autoDestroy = autoDestroy_;
    updateTransform();
    set_exists(true);
    onComplete = std::move(onComplete_);
    set_pitch(1);
    // A stream that has not loaded yet has length 0 here; onStreamComplete fills in the real
    // length later.
    _length = _sound ? _sound->get_length() : 0;
    endTime = _length;
    return self<OrbSound>();
}

std::shared_ptr<OrbSound> OrbSound::play(bool forceRestart, double startTime,
                                         std::optional<double> endTime_) {
    if (!exists) return self<OrbSound>();
    // A forced restart stops and rewinds first. Without it, a sound that is already playing is
    // left as it is.
    if (forceRestart) {
        cleanup(false, true);
    } else if (_channel) {
        return self<OrbSound>();
    }
    // A paused sound resumes where it stopped and ignores startTime.
    if (_paused) {
        startSound(_time);
    } else {
        startSound(startTime);
    }
    // If endTime_ is empty, update never stops the sound early.
    endTime = endTime_;
    return self<OrbSound>();
}

std::shared_ptr<OrbSound> OrbSound::resume() {
    if (_paused) startSound(_time);
    return self<OrbSound>();
}

std::shared_ptr<OrbSound> OrbSound::pause() {
    if (!_channel) return self<OrbSound>();
    // The position is read before cleanup drops the channel. cleanup is told not to rewind, so
    // _time and _paused are kept for resume.
    _time = _channel->get_position();
    _paused = true;
    cleanup(false, false);
    return self<OrbSound>();
}

void OrbSound::startSound(double startTime) {
    if (!_sound) return;
    _time = startTime;
    _paused = false;
    _channel = _sound->play(_time, 0, _transform);
    if (_channel) {
        if (const auto& source = _channel->audioSource()) source->set_pitch(_pitch);
        // Bound to this object without owning it: the channel is ours, so an
        // owning listener would keep both alive for good once the channel is
        // stopped from elsewhere or the program ends while it plays. A sound
        // dropped while it plays is freed at once; its channel plays out the
        // current pass and its end reaches nobody.
        _channel->addEventListener(Event::SOUND_COMPLETE, Listener(this, &OrbSound::onChannelComplete));
        set_active(true);
    } else {
        // If no channel could be opened, the sound is marked as not existing, so play does nothing
        // until it is loaded again.
        set_exists(false);
        set_active(false);
    }
}

void OrbSound::onChannelComplete(Event& event) { stopped(&event); }

void OrbSound::stopped(Event*) {
    // The callback may reset or reload this object; it stays alive meanwhile.
    auto keep = self<OrbSound>();
    if (onComplete) {
        auto callback = onComplete;
        callback();
    }
    if (looped) {
        cleanup(false, true);
        // The loop restarts with the same end time. The channel was just dropped and the pause
        // cleared, so play starts at loopTime.
        play(false, loopTime, endTime);
    } else {
        // Without a loop, the sound rewinds, and with autoDestroy it is fully reset.
        cleanup(autoDestroy, true);
    }
}

void OrbSound::updateTransform() {
    // A destroyed sound has no transform until it is reset.
    if (!_transform) return;
    const double master = services.masterVolume ? services.masterVolume() : 1;
    const auto g = group.lock();
    const double groupVolume = g ? g->volume : 1;
    // Example: master 0.5, group 0.8, own volume 1 and proximity 0.5 give a volume of 0.2.
    _transform->volume = master * groupVolume * _volume * _volumeAdjust;
    // The new volume is applied to the playing channel at once; a later channel gets it from
    // startSound.
    if (_channel) _channel->set_soundTransform(_transform);
}

double OrbSound::set_volume(double value) {
    _volume = std::clamp(value, 0.0, 1.0);
    updateTransform();
    // Returns the value as given, not the clamped value that is stored.
    return value;
}

double OrbSound::set_pitch(double value) {
    if (_channel) {
        if (const auto& source = _channel->audioSource()) source->set_pitch(value);
    }
    // The pitch is stored even without a channel, so startSound applies it to the next one.
    _pitch = value;
    return value;
}

std::shared_ptr<OrbSoundGroup> OrbSound::set_group(const std::shared_ptr<OrbSoundGroup>& newGroup) {
    auto old = group.lock();
    if (newGroup != old) {
        // Stored first: the group's add and remove call back here and then
        // find nothing left to do.
        group = newGroup;
        auto me = self<OrbSound>();
        if (old) old->remove(me);
        if (newGroup) newGroup->add(me);
        updateTransform();
    }
    return newGroup;
}

std::shared_ptr<OrbSound> OrbSound::proximity(double x_, double y_, std::shared_ptr<OrbObject> target,
                                              double radius, bool pan) {
    x = x_;
    y = y_;
    _target = std::move(target);
    _radius = radius;
    _proximityPan = pan;
    return self<OrbSound>();
}

void OrbSound::update(double) {
    if (!_channel) return;
    _time = _channel->get_position();
    double r = 1;
    if (_target && _radius > 0) {
        auto p = _target->getPosition();
        // d is the distance as a fraction of the radius. A target 50 away with radius 100 gives
        // 0.5 and a proximity volume of 0.5; at 100 or more the volume is 0.
        const double d = p->distanceTo(math::OrbPoint::weak(x, y)) / _radius;
        const double tx = p->x;
        // p is handed back with put once its x has been read, and it is not used afterwards.
        p->put();
        r = 1 - std::clamp(d, 0.0, 1.0);
        // Pan follows which side of the target the sound is on. A sound at x 100, a target at 40
        // and radius 100 give a pan of 0.6.
        if (_proximityPan && _transform) _transform->pan = std::clamp((x - tx) / _radius, -1.0, 1.0);
    }
    _volumeAdjust = r;
    updateTransform();
    const double v = _transform ? _transform->volume : 0;
    if (v > 0) {
        // The peaks are divided by the applied volume, so amplitude does not shrink with volume.
        // At volume 0 all three are set to 0 instead of dividing.
        amplitudeLeft = _channel->get_leftPeak() / v;
        amplitudeRight = _channel->get_rightPeak() / v;
        amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
    } else {
        amplitudeLeft = 0;
        amplitudeRight = 0;
        amplitude = 0;
    }
    // Reaching endTime works like the channel's end: onComplete runs, then the sound loops or
    // stops.
    if (endTime && _time >= *endTime) stopped(nullptr);
}

void OrbSound::onID3(Event& event) { gotID3(&event); }

void OrbSound::gotID3(Event*) {
    if (!_sound) return;
    const auto& id3 = _sound->get_id3();
    name = id3.songName;
    artist = id3.artist;
    // The tags are read only once, because the listener is removed after the first ID3 event.
    _sound->removeEventListener(Event::ID3, Listener(this, &OrbSound::onID3));
}

void OrbSound::onFocusLost() {
    // Remembers whether the sound was already paused before focus was lost, so regaining focus
    // does not resume it.
    _alreadyPaused = _paused;
    pause();
}

void OrbSound::onFocus() {
    if (!_alreadyPaused) resume();
}

RUNTIME_REGISTRATION(orb_system_OrbSound) {
    // Exposes these members by name. volume and pitch go through their setters, so clamping and
    // channel updates still apply.
    runtime::Type::define<OrbSound>("orb.system.OrbSound")
        .field("x", &OrbSound::x)
        .field("y", &OrbSound::y)
        .field("persist", &OrbSound::persist)
        .field("amplitude", &OrbSound::amplitude)
        .field("amplitudeLeft", &OrbSound::amplitudeLeft)
        .field("amplitudeRight", &OrbSound::amplitudeRight)
        .field("autoDestroy", &OrbSound::autoDestroy)
        .field("looped", &OrbSound::looped)
        .field("loopTime", &OrbSound::loopTime)
        .property("volume", &OrbSound::_volume, &OrbSound::set_volume)
        .property("pitch", &OrbSound::_pitch, &OrbSound::set_pitch);
}

}  // namespace orb::system
