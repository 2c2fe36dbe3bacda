#pragma once
// The engine's sound service: master volume and mute. It holds no sound
// objects yet, so the per-step, focus and state-switch passes have nothing to
// visit and the saved preferences are not read; the frame loop already calls
// them at the right moments.
#include <vector>

#include "orb/OrbClass.h"
#include "runtime/Func.h"

namespace orb::system::frontEnds {

class SoundFrontEnd {
    ORB_CLASS(SoundFrontEnd, void)

    void construct();

    double set_volume(double value);
    void changeVolume(double amount);
    void toggleMuted();
    // The engine shows no volume tray.
    void showSoundTray(bool up) { (void)up; }
    void update(double elapsed);
    void onFocus();
    void onFocusLost();
    void destroy(bool forceDestroy = false);
    void loadSavedPrefs();

    bool muted = false;
    runtime::Func<void(double)> volumeHandler;
    std::vector<int> volumeUpKeys{187, 107};
    std::vector<int> volumeDownKeys{189, 109};
    std::vector<int> muteKeys{48, 96};
    double volume = 1;
};

}  // namespace orb::system::frontEnds
