/*
 * Holds one registration's object, callbacks and flags, and supplies the default sprite tests that
 * the manager uses for pixel-perfect checks. construct sets only the down, up, over and out
 * callbacks; the click, double-click, move and wheel callbacks stay null until the manager's
 * setters fill them.
 */
#include "orb/input/mouse/OrbMouseEvent.h"

#include "orb/OrbObject.h"
#include "orb/OrbSprite.h"
#include "orb/input/mouse/OrbMouseEventManager.h"

namespace orb::input::mouse {

namespace {

bool isSpriteObject(const OrbObject& object) { return dynamic_cast<const OrbSprite*>(&object) != nullptr; }

bool spritePixels(OrbObject& object, const std::shared_ptr<math::OrbBasePoint>& worldPoint, int mask,
                  const std::shared_ptr<OrbCamera>& camera) {
    auto* sprite = dynamic_cast<OrbSprite*>(&object);
    // Any object that is not a sprite fails the pixel test.
    return sprite && sprite->pixelsOverlapPoint(worldPoint, mask, camera);
}

}  // namespace

std::shared_ptr<OrbMouseEventManager> OrbMouseEvent::globalManager;
runtime::Func<bool(const OrbObject&)> OrbMouseEvent::isSprite = isSpriteObject;
OrbMouseEvent::PixelTest OrbMouseEvent::spritePixelsOverlapPoint = spritePixels;

void OrbMouseEvent::construct(std::shared_ptr<OrbObject> object_, Callback onMouseDown_, Callback onMouseUp_,
                              Callback onMouseOver_, Callback onMouseOut_, bool mouseChildren_,
                              bool mouseEnabled_, bool pixelPerfect_,
                              std::shared_ptr<std::vector<int>> mouseButtons_) {
    object = std::move(object_);
    onMouseDown = std::move(onMouseDown_);
    onMouseUp = std::move(onMouseUp_);
    onMouseOver = std::move(onMouseOver_);
    onMouseOut = std::move(onMouseOut_);
    mouseChildren = mouseChildren_;
    mouseEnabled = mouseEnabled_;
    pixelPerfect = pixelPerfect_;
    // The default is a one-element list holding -1, the left button.
    mouseButtons = mouseButtons_ ? std::move(mouseButtons_) : std::make_shared<std::vector<int>>(1, -1);
    // sprite is set only when a sprite test is installed and it says yes; otherwise pixelPerfect
    // has no effect and the rectangle is tested.
    sprite = object && isSprite && isSprite(*object) ? object : nullptr;
}

void OrbMouseEvent::destroy() {
    object = nullptr;
    sprite = nullptr;
    onMouseDown = onMouseUp = onMouseClick = onMouseDoubleClick = nullptr;
    onMouseOver = onMouseOut = onMouseMove = onMouseWheel = nullptr;
    mouseButtons = nullptr;
}

}  // namespace orb::input::mouse
