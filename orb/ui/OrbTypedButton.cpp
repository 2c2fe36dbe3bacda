#include "orb/ui/OrbTypedButton.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::ui {

// The button whose label is any sprite: the base of widget buttons.
template class OrbTypedButton<OrbSprite>;

RUNTIME_REGISTRATION(orb_ui_OrbTypedButton) {
    runtime::Type::define<OrbTypedButton<OrbSprite>>("orb.ui.OrbTypedButton");
}

}  // namespace orb::ui
