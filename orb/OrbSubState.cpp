#include "orb/OrbSubState.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "runtime/Construct.h"
#include "runtime/Type.h"

namespace orb {

void OrbSubState::construct(int bgColor) {
    _created = false;
    OrbState::construct();
    closeCallback = nullptr;
    openCallback = nullptr;
    // The tile render method's background sprite comes with the sprite
    // classes; until then the tile path paints no background.
    set_bgColor(bgColor);
}

void OrbSubState::draw() {
    if (OrbG::renderBlit) {
        if (auto cams = get_cameras()) {
            for (std::size_t i = 0; i < cams->size(); ++i) {
                if (auto c = (*cams)[i]) c->fill(_bgColor);
            }
        }
    }
    OrbState::draw();
}

int OrbSubState::get_bgColor() { return _bgColor; }

int OrbSubState::set_bgColor(int value) { return _bgColor = value; }

void OrbSubState::close() {
    if (_parentState && _parentState->subState.get() == this) _parentState->closeSubState();
}

void OrbSubState::destroy() {
    OrbState::destroy();
    closeCallback = nullptr;
    openCallback = nullptr;
    _parentState = nullptr;
    _bgSprite = nullptr;
}

namespace {
const auto reg = runtime::Type::define<OrbSubState>("orb.OrbSubState");
}

}  // namespace orb
