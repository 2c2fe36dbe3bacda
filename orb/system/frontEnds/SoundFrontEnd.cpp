/*
 * Runs the sound service. construct builds the recycling list, the two default groups and the key
 * lists, then applies the saved preferences. load and play take an object from the list, fill it
 * from an asset or a stream and pass it to loadHelper for volume, start and group. set_volume,
 * changeVolume and toggleMuted keep volume and muted and report the effective level to
 * volumeHandler. update, the focus handlers and destroy walk the music and every list member.
 */
#include "orb/system/frontEnds/SoundFrontEnd.h"

#include <algorithm>

#include "orb/OrbG.h"
#include "orb/input/OrbInputStatus.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/util/OrbSave.h"

namespace orb::system::frontEnds {

// muted is reset before loadSavedPrefs runs, so a saved mute flag overrides it and is not
// overwritten afterwards.
void SoundFrontEnd::construct() {
    volume = 1;
    list = group::OrbTypedGroup<OrbSound>::make(0);
    defaultSoundGroup = OrbSoundGroup::make(1.0);
    defaultMusicGroup = OrbSoundGroup::make(1.0);
    volumeUpKeys = {187, 107};
    volumeDownKeys = {189, 109};
    muteKeys = {48, 96};
    muted = false;
    loadSavedPrefs();
}

SoundFrontEnd::SoundRef SoundFrontEnd::load(const SoundAssetRef& asset, double volume_, bool looped,
                                            GroupRef group, bool autoDestroy, bool autoPlay,
                                            std::optional<std::string> url, Callback onComplete,
                                            Callback onLoad) {
    // With neither an asset nor a url there is nothing to load, and no list object is used.
    if (asset.isNull() && !url) return nullptr;
    SoundRef sound = list->recycle<OrbSound>(nullptr, false, true);
    if (!asset.isNull()) {
        sound->loadEmbedded(asset, looped, autoDestroy, std::move(onComplete));
        loadHelper(sound, volume_, std::move(group), autoPlay);
        // onLoad runs at once only when loadEmbedded left sound data on the object. Otherwise it
        // is not called.
        if (onLoad && sound->_sound) onLoad();
    } else {
        Callback loaded = onLoad;
        if (autoPlay) {
            // Weak: the callback is kept by the sound itself.
            std::weak_ptr<OrbSound> weak = sound;
            // The wrapper starts the sound when the stream's data arrives, then calls the caller's
            // onLoad. A sound that is gone by then is skipped.
            loaded = [weak, onLoad] {
                if (auto s = weak.lock()) s->play();
                if (onLoad) onLoad();
            };
        }
        sound->loadStream(*url, looped, autoDestroy, std::move(onComplete), std::move(loaded));
        // autoPlay is false here because the stream cannot start before its data arrives; the
        // wrapped callback starts it instead.
        loadHelper(sound, volume_, std::move(group), false);
    }
    return sound;
}

SoundFrontEnd::SoundRef SoundFrontEnd::play(const SoundAssetRef& asset, double volume_, bool looped,
                                            GroupRef group, bool autoDestroy, Callback onComplete) {
    SoundAssetRef resolved = asset;
    // A library id takes precedence: the asset is replaced by the library sound with that id.
    if (asset.id) resolved = SoundAssetRef(OrbSound::librarySound(*asset.id));
    SoundRef sound = list->recycle<OrbSound>(nullptr, false, true);
    if (resolved.isNull()) {
        // Nothing to play: the recycled object is still emptied, so no state
        // of its former use (a destroyed transform, old sound data) carries
        // over. It exists without data and plays nothing.
        sound->cleanup(true);
        sound->init(looped, autoDestroy, std::move(onComplete));
    } else {
        sound->loadEmbedded(resolved, looped, autoDestroy, std::move(onComplete));
    }
    return loadHelper(sound, volume_, std::move(group), true);
}

SoundFrontEnd::SoundRef SoundFrontEnd::loadHelper(const SoundRef& sound, double volume_, GroupRef group,
                                                  bool autoPlay) {
    sound->set_volume(volume_);
    if (autoPlay) sound->play();
    // Joined after the start, so the group's volume reaches the channel when
    // the transform is recomputed.
    sound->set_group(group ? group : defaultSoundGroup);
    return sound;
}

double SoundFrontEnd::set_volume(double value) {
    // The value is clamped before it is stored. For example, 1.3 becomes 1 and -0.2 becomes 0.
    // While muted, the handler is given 0 but volume still keeps the clamped level.
    const double v = std::clamp(value, 0.0, 1.0);
    if (volumeHandler) volumeHandler(muted ? 0 : v);
    volume = v;
    return v;
}

void SoundFrontEnd::changeVolume(double amount) {
    // A volume key press unmutes first. For example, from 0.95, volume up gives 1.05, which is
    // clamped to 1.
    muted = false;
    set_volume(volume + amount);
}

void SoundFrontEnd::toggleMuted() {
    muted = !muted;
    if (volumeHandler) volumeHandler(muted ? 0 : volume);
}

void SoundFrontEnd::update(double elapsed) {
    // The music is updated apart from the list, and only while it is active.
    if (music && music->active) music->update(elapsed);
    if (list && list->active) list->update(elapsed);
    const auto& keys = OrbG::keys;
    if (!keys) return;
    constexpr int released = input::OrbInputStatus::JUST_RELEASED;
    if (keys->checkKeyArrayState(&muteKeys, released)) {
        toggleMuted();
    } else if (keys->checkKeyArrayState(&volumeUpKeys, released)) {
        changeVolume(0.1);
    } else if (keys->checkKeyArrayState(&volumeDownKeys, released)) {
        changeVolume(-0.1);
    }
}

void SoundFrontEnd::onFocusLost() {
    if (music) music->onFocusLost();
    if (!list) return;
    // Empty slots in the list are skipped.
    for (std::size_t i = 0; i < list->members.size(); ++i)
        if (auto s = list->members[i]) s->onFocusLost();
}

void SoundFrontEnd::onFocus() {
    if (music) music->onFocus();
    if (!list) return;
    for (std::size_t i = 0; i < list->members.size(); ++i)
        if (auto s = list->members[i]) s->onFocus();
}

void SoundFrontEnd::destroy(bool forceDestroy) {
    if (music && (forceDestroy || !music->persist)) {
        destroySound(music);
        music = nullptr;
    }
    if (!list) return;
    // Destroyed sounds stay in the list as members. Persistent ones survive unless forceDestroy is
    // set.
    for (std::size_t i = 0; i < list->members.size(); ++i) {
        auto s = list->members[i];
        if (s && (forceDestroy || !s->persist)) destroySound(s);
    }
}

void SoundFrontEnd::destroySound(const SoundRef& sound) {
    if (!sound) return;
    // The sound leaves both default groups before it is destroyed.
    defaultMusicGroup->remove(sound);
    defaultSoundGroup->remove(sound);
    sound->destroy();
}

void SoundFrontEnd::loadSavedPrefs() {
    // Only a bound slot is read; an absent or null field changes nothing.
    const auto& save = OrbG::save;
    if (!save || !save->checkStatus()) return;
    // The volume goes through set_volume, so a saved value outside 0 to 1 is clamped.
    if (auto v = save->readNumber("volume")) set_volume(*v);
    if (auto m = save->readFlag("mute")) muted = *m;
}

}  // namespace orb::system::frontEnds
