#include "orb/system/frontEnds/SoundFrontEnd.h"

#include <algorithm>

namespace orb::system::frontEnds {

void SoundFrontEnd::construct() {
    volume = 1;
    muted = false;
    loadSavedPrefs();
}

double SoundFrontEnd::set_volume(double value) {
    const double v = std::clamp(value, 0.0, 1.0);
    if (volumeHandler) volumeHandler(muted ? 0 : v);
    volume = v;
    return v;
}

void SoundFrontEnd::changeVolume(double amount) {
    muted = false;
    set_volume(volume + amount);
}

void SoundFrontEnd::toggleMuted() {
    muted = !muted;
    if (volumeHandler) volumeHandler(muted ? 0 : volume);
}

void SoundFrontEnd::update(double) {}
void SoundFrontEnd::onFocus() {}
void SoundFrontEnd::onFocusLost() {}
void SoundFrontEnd::destroy(bool) {}
void SoundFrontEnd::loadSavedPrefs() {}

}  // namespace orb::system::frontEnds
