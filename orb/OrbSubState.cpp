#include "orb/OrbSubState.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbRenderTarget.h"
#include "orb/system/OrbBGSprite.h"
#include "runtime/Construct.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/BitmapData.h"

namespace orb {

void OrbSubState::construct(int bgColor) {
    _created = false;
    OrbState::construct();
    closeCallback = nullptr;
    openCallback = nullptr;
    _bgSprite = OrbRenderTarget::steps().makeBackgroundSprite();
    set_bgColor(bgColor);
}

void OrbSubState::draw() {
    OrbRenderTarget::steps().drawBackground(*this);
    OrbState::draw();
}

int OrbSubState::get_bgColor() { return _bgColor; }

int OrbSubState::set_bgColor(int value) {
    if (_bgSprite)
        if (auto pixels = _bgSprite->get_pixels()) {
            pixels->setPixel32(0, 0, static_cast<std::uint32_t>(value));
            // The sprite's frame copy and texture follow the changed pixel.
            _bgSprite->dirty = true;
        }
    return _bgColor = value;
}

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

RUNTIME_REGISTRATION(orb_OrbSubState) { runtime::Type::define<OrbSubState>("orb.OrbSubState"); }

}  // namespace orb
