#pragma once
// One object registered with the mouse event manager: the object, its mouse
// callbacks (each given the object; a null callback is skipped) and three
// flags. mouseButtons lists the buttons whose press and release call the
// down and up callbacks (-1 left, -2 middle, -3 right).
#include <memory>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Func.h"

namespace orb {
class OrbCamera;
class OrbObject;
namespace math {
class OrbBasePoint;
}
}  // namespace orb

namespace orb::input::mouse {

class OrbMouseEventManager;

class OrbMouseEvent : public util::IOrbDestroyable {
    ORB_CLASS(OrbMouseEvent, void)

    using Callback = runtime::Func<void(const std::shared_ptr<OrbObject>&)>;
    using PixelTest =
        runtime::Func<bool(OrbObject& sprite, const std::shared_ptr<math::OrbBasePoint>& worldPoint, int mask,
                           const std::shared_ptr<OrbCamera>& camera)>;

    // A null mouseButtons list means the left button alone.
    void construct(std::shared_ptr<OrbObject> object, Callback onMouseDown = nullptr,
                   Callback onMouseUp = nullptr, Callback onMouseOver = nullptr,
                   Callback onMouseOut = nullptr, bool mouseChildren = false, bool mouseEnabled = true,
                   bool pixelPerfect = false, std::shared_ptr<std::vector<int>> mouseButtons = nullptr);
    // Drops the object, the sprite, the callbacks and the button list; the
    // flags stay.
    void destroy() override;

    // The manager that the plugin front end creates.
    static std::shared_ptr<OrbMouseEventManager> globalManager;

    // Pixel-perfect tests need the sprite class's pixels: isSprite tells
    // sprites apart, and spritePixelsOverlapPoint answers whether the sprite
    // has a pixel under the world point whose alpha times the sprite's alpha
    // is at least mask. Both start as the sprite class's own tests and may be
    // replaced; while isSprite is null no object counts as a sprite and every
    // registration is tested by its rectangle.
    static runtime::Func<bool(const OrbObject& object)> isSprite;
    static PixelTest spritePixelsOverlapPoint;

    std::shared_ptr<OrbObject> object;
    Callback onMouseDown;
    Callback onMouseUp;
    Callback onMouseClick;
    Callback onMouseDoubleClick;
    Callback onMouseOver;
    Callback onMouseOut;
    Callback onMouseMove;
    Callback onMouseWheel;
    // False: when this registration is under the pointer, later ones get no
    // events in that update.
    bool mouseChildren = false;
    // False: never under the pointer.
    bool mouseEnabled = true;
    // Test the sprite's pixels instead of the object's rectangle.
    bool pixelPerfect = false;
    // The object when it is a sprite, else null.
    std::shared_ptr<OrbObject> sprite;
    std::shared_ptr<std::vector<int>> mouseButtons;
};

}  // namespace orb::input::mouse
