#pragma once
// The engine's sound service (OrbG.sound). It owns every sound object of the
// program in one recycling list, holds the master volume and mute that every
// sound multiplies in, makes sounds with load and play, reacts to the volume
// keys, passes window focus changes on to every sound, destroys sounds at a
// state switch (sparing persistent ones) and reads the saved volume and mute
// preferences once at start-up.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/system/OrbSound.h"
#include "orb/system/OrbSoundGroup.h"
#include "orb/system/SoundAssetRef.h"
#include "runtime/Func.h"

namespace orb::system::frontEnds {

class SoundFrontEnd {
    ORB_CLASS(SoundFrontEnd, void)

    using Callback = runtime::Func<void()>;
    using SoundRef = std::shared_ptr<OrbSound>;
    using GroupRef = std::shared_ptr<OrbSoundGroup>;

    void construct();

    // Null when neither asset nor url is given. A url is streamed: the sound
    // starts (with autoPlay) only once its data has arrived.
    SoundRef load(const SoundAssetRef& asset = nullptr, double volume = 1, bool looped = false,
                  GroupRef group = nullptr, bool autoDestroy = false, bool autoPlay = false,
                  std::optional<std::string> url = std::nullopt, Callback onComplete = nullptr,
                  Callback onLoad = nullptr);
    // Plays at once; with the defaults the sound empties itself when it ends
    // and its object is reused by the next load or play.
    SoundRef play(const SoundAssetRef& asset, double volume = 1, bool looped = false,
                  GroupRef group = nullptr, bool autoDestroy = true, Callback onComplete = nullptr);
    SoundRef loadHelper(const SoundRef& sound, double volume, GroupRef group, bool autoPlay = false);

    double set_volume(double value);
    void changeVolume(double amount);
    void toggleMuted();
    // The engine shows no volume tray.
    void showSoundTray(bool up) { (void)up; }
    // Updates the music and every existing, active sound, then reads the
    // volume keys released since the previous step from OrbG.keys: at most
    // one action per step, mute before volume up before volume down.
    void update(double elapsed);
    void onFocus();
    void onFocusLost();
    void destroy(bool forceDestroy = false);
    void destroySound(const SoundRef& sound);
    void loadSavedPrefs();

    SoundRef music;
    bool muted = false;
    runtime::Func<void(double)> volumeHandler;
    std::vector<int> volumeUpKeys{187, 107};
    std::vector<int> volumeDownKeys{189, 109};
    std::vector<int> muteKeys{48, 96};
    GroupRef defaultMusicGroup;
    GroupRef defaultSoundGroup;
    std::shared_ptr<group::OrbTypedGroup<OrbSound>> list;
    double volume = 1;
};

}  // namespace orb::system::frontEnds
