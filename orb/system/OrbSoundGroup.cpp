#include "orb/system/OrbSoundGroup.h"

#include <algorithm>

#include "orb/system/OrbSound.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::system {

void OrbSoundGroup::construct(double volume_) {
    sounds.clear();
    set_volume(volume_);
}

bool OrbSoundGroup::add(const std::shared_ptr<OrbSound>& sound) {
    if (!sound || std::find(sounds.begin(), sounds.end(), sound) != sounds.end()) return false;
    sounds.push_back(sound);
    sound->set_group(shared_from_this());
    return true;
}

bool OrbSoundGroup::remove(const std::shared_ptr<OrbSound>& sound) {
    if (!sound || std::find(sounds.begin(), sounds.end(), sound) == sounds.end()) return false;
    // Calls back into this group's remove, which finds the sound's group
    // already cleared and takes it out of the list; the sound is then gone
    // and is not taken out a second time here.
    auto keep = sound;
    keep->set_group(nullptr);
    auto it = std::find(sounds.begin(), sounds.end(), keep);
    if (it != sounds.end()) sounds.erase(it);
    return true;
}

double OrbSoundGroup::set_volume(double value) {
    volume = value;
    // A member destroyed by its owner has no transform; updateTransform then
    // leaves it alone.
    const auto members = sounds;
    for (const auto& s : members)
        if (s) s->updateTransform();
    return value;
}

RUNTIME_REGISTRATION(orb_system_OrbSoundGroup) {
    runtime::Type::define<OrbSoundGroup>("orb.system.OrbSoundGroup")
        .property("volume", &OrbSoundGroup::volume, &OrbSoundGroup::set_volume);
}

}  // namespace orb::system
