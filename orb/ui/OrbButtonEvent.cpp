#include "orb/ui/OrbButtonEvent.h"

#include "orb/system/OrbSound.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::ui {

void OrbButtonEvent::construct(Callback callback_, std::shared_ptr<system::OrbSound> sound_) {
    callback = std::move(callback_);
    sound = std::move(sound_);
}

void OrbButtonEvent::invoke() {
    if (callback) {
        // A copy: the callback may clear the field (destroying this event)
        // while it runs.
        Callback run = callback;
        run();
    }
    if (auto s = sound) s->play(true);
}

void OrbButtonEvent::destroy() {
    callback = nullptr;
    sound = util::OrbDestroyUtil::destroy(sound);
}

RUNTIME_REGISTRATION(orb_ui_OrbButtonEvent) {
    runtime::Type::define<OrbButtonEvent>("orb.ui.OrbButtonEvent");
}

}  // namespace orb::ui
