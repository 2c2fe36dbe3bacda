#pragma once
// Short help texts next to the pointer for the debugger's controls.
//
// TooltipOverlay is one such text: a small dark box (text size + 8, a black
// two-pixel shadow under it) that appears 10 pixels right of and below the
// pointer when the pointer enters its owner, disappears when it leaves, and is
// kept on the stage. Tooltip is the registry: add() makes an overlay for a
// control and puts it into the one container that holds them all, which the
// overlay's user assigns to Tooltip::_container before the first add().
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbClass.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/geom/Point.h"

namespace stagekit::events {
class Event;
}
namespace stagekit::text {
class TextField;
}

namespace orb::system::debug {

class TooltipOverlay : public stagekit::display::Sprite {
    ORB_CLASS(TooltipOverlay, stagekit::display::Sprite)

    // A width or height above 0 fixes that side of the box; otherwise it
    // follows the text. A null target gives an overlay shown only through
    // setVisible(true). Made hidden.
    void construct(const std::shared_ptr<stagekit::display::Sprite>& target, const std::string& text,
                   double width = 0, double height = 0);

    // Shows or hides it; a shown overlay moves in front of its siblings and
    // onto the stage.
    void setVisible(bool value);
    // The box from the text's size or from maxSize.
    void updateSize();
    // Moves it so that it lies on the stage (left and top edges first).
    void ensureOnScreen();
    // The owner's "mouseOver" (shows it at the pointer unless it is shown
    // already) and "mouseOut" (hides it).
    void handleMouseEvents(stagekit::events::Event& event);

    int _width = 0;
    int _height = 0;
    std::shared_ptr<stagekit::display::Bitmap> _background;
    std::shared_ptr<stagekit::display::Bitmap> _shadow;
    std::shared_ptr<stagekit::text::TextField> textField;
    // The control whose pointer events show and hide the overlay (not owned:
    // the overlay does not keep its control alive).
    std::weak_ptr<stagekit::display::Sprite> owner;
    stagekit::geom::Point maxSize;
};

class Tooltip {
public:
    Tooltip() = delete;

    // A new overlay for the target, added to _container (left without a
    // parent while no container is set, so it cannot show) and listed.
    static std::shared_ptr<TooltipOverlay> add(const std::shared_ptr<stagekit::display::Sprite>& target,
                                               const std::string& text);

    // Every overlay add() made, in order; the registry removes none.
    static std::vector<std::shared_ptr<TooltipOverlay>> _tooltips;
    static std::shared_ptr<stagekit::display::Sprite> _container;
};

}  // namespace orb::system::debug
