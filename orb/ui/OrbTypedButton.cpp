#include "orb/ui/OrbTypedButton.h"

#include "runtime/Type.h"

namespace orb::ui {

// The button whose label is any sprite: the base of widget buttons.
template class OrbTypedButton<OrbSprite>;

namespace {
const auto reg = runtime::Type::define<OrbTypedButton<OrbSprite>>("orb.ui.OrbTypedButton");
}  // namespace

}  // namespace orb::ui
