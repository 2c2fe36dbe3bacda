#pragma once
// The engine's sound service: master volume and mute, the volume keys and the
// per-step, focus and state-switch passes over the sounds. The sound objects
// themselves (the recycling list, load and play) come with OrbSound.
#include <vector>

#include "runtime/Func.h"

namespace orb::system::frontEnds {

class SoundFrontEnd {
public:
    SoundFrontEnd();

    double set_volume(double value);
    void changeVolume(double amount);
    void toggleMuted();
    // The engine shows no volume tray.
    void showSoundTray(bool up) { (void)up; }
    void update(double elapsed);
    void onFocus();
    void onFocusLost();
    // Destroys the sounds; persistent ones only with forceDestroy.
    void destroy(bool forceDestroy = false);
    // Reads "volume" and "mute" from the engine's save slot when it is bound.
    void loadSavedPrefs();

    bool muted = false;
    runtime::Func<void(double)> volumeHandler;
    std::vector<int> volumeUpKeys{187, 107};
    std::vector<int> volumeDownKeys{189, 109};
    std::vector<int> muteKeys{48, 96};
    double volume = 1;
};

}  // namespace orb::system::frontEnds
