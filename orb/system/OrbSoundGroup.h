#pragma once
// A set of sounds that share one volume factor. A sound belongs to at most one
// group: it is in a group's `sounds` exactly when its `group` is that group,
// whichever of add, remove or OrbSound::set_group made the change. The
// volume is not clamped, so a group may amplify its members.
#include <memory>
#include <vector>

#include "orb/OrbClass.h"
#include "runtime/Object.h"

namespace orb::system {

class OrbSound;

class OrbSoundGroup : public runtime::Object, public std::enable_shared_from_this<OrbSoundGroup> {
    ORB_CLASS(OrbSoundGroup, void)

    void construct(double volume = 1);

    // False when the sound is already a member; otherwise it joins (leaving
    // its former group).
    bool add(const std::shared_ptr<OrbSound>& sound);
    // False when the sound is not a member; otherwise it leaves, exactly once.
    bool remove(const std::shared_ptr<OrbSound>& sound);
    double set_volume(double value);

    std::vector<std::shared_ptr<OrbSound>> sounds;
    double volume = 1;
};

}  // namespace orb::system
