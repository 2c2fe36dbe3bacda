#pragma once
// One of a button's four events (up, down, over, out): an optional callback
// and an optional sound, which the event owns. Triggering it runs the
// callback first and then restarts the sound.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Func.h"
#include "runtime/Object.h"

namespace orb::system {
class OrbSound;
}

namespace orb::ui {

class OrbButtonEvent : public runtime::Object, public util::IOrbDestroyable {
    ORB_CLASS(OrbButtonEvent, void)

    using Callback = runtime::Func<void()>;

    void construct(Callback callback = nullptr, std::shared_ptr<system::OrbSound> sound = nullptr);

    // Runs the callback, then plays the sound from its start. A callback
    // that destroys this event (by destroying its button) leaves no sound to
    // play.
    void invoke();
    // Drops the callback and destroys the sound.
    void destroy() override;

    Callback callback;
    std::shared_ptr<system::OrbSound> sound;
};

}  // namespace orb::ui
