/*
 * Builds help boxes that follow the pointer for debugger controls, and keeps a static registry of
 * them. Tooltip::add makes a TooltipOverlay, parents it to _container when one is set, and keeps a
 * strong reference to it in _tooltips. Each overlay stacks a shadow, a background and a text
 * field, sizes them once and waits hidden. Its owner's pointer events then drive setVisible, which
 * raises the box and pulls it back onto the stage.
 */
#include "orb/system/debug/Tooltip.h"

#include "orb/system/debug/DebuggerUtil.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/MouseEvent.h"
#include "stagekit/text/TextField.h"

namespace orb::system::debug {

using stagekit::display::Bitmap;
using stagekit::display::BitmapData;
using stagekit::events::Event;
using stagekit::events::MouseEvent;

std::vector<std::shared_ptr<TooltipOverlay>> Tooltip::_tooltips;
std::shared_ptr<stagekit::display::Sprite> Tooltip::_container;

std::shared_ptr<TooltipOverlay> Tooltip::add(const std::shared_ptr<stagekit::display::Sprite>& target,
                                             const std::string& text) {
    auto overlay = TooltipOverlay::make(target, text);
    if (_container) _container->addChild(overlay);
    _tooltips.push_back(overlay);
    return overlay;
}

void TooltipOverlay::construct(const std::shared_ptr<stagekit::display::Sprite>& target,
                               const std::string& text, double width, double height) {
    owner = target;
    maxSize = stagekit::geom::Point(width, height);

    // A 1x2 black bitmap: updateSize stretches it to the box width and places it at the box
    // bottom, which gives a two-pixel shadow.
    _shadow = std::make_shared<Bitmap>(std::make_shared<BitmapData>(1, 2, true, 0xFF000000u));
    _background = std::make_shared<Bitmap>(std::make_shared<BitmapData>(1, 1, true, 0xFF3A3A3Au));
    // The text starts 2 px right of and 1 px below the box corner.
    textField = DebuggerUtil::createTextField(2, 1);
    textField->set_alpha(0.8);
    textField->set_text(text);
    // Wrapping is turned on here, after createTextField turned it off; the wrap width is the box
    // width set in updateSize.
    textField->set_wordWrap(true);

    addChild(_shadow);
    addChild(_background);
    addChild(textField);

    updateSize();
    setVisible(false);

    if (target) {
        // Weak registrations: the control does not keep its overlay alive.
        auto self = std::static_pointer_cast<TooltipOverlay>(shared_from_this());
        target->addEventListener(MouseEvent::MOUSE_OVER, self, &TooltipOverlay::handleMouseEvents, false, 0,
                                 true);
        target->addEventListener(MouseEvent::MOUSE_OUT, self, &TooltipOverlay::handleMouseEvents, false, 0,
                                 true);
    }
}

void TooltipOverlay::updateSize() {
    // Example: with no maxSize and text measuring 60 x 14, the box is 68 x 22. The 1x1 background
    // scaled by those factors covers exactly that area, and the shadow sits at y 22.
    const double w = maxSize.x > 0 ? maxSize.x : textField->get_textWidth();
    const double h = maxSize.y > 0 ? maxSize.y : textField->get_textHeight();
    _width = runtime::toInt(w) + 8;
    _height = runtime::toInt(h) + 8;
    _background->set_scaleX(_width);
    _background->set_scaleY(_height);
    _shadow->set_scaleX(_width);
    _shadow->set_y(_height);
    textField->set_width(_width);
}

void TooltipOverlay::setVisible(bool value) {
    set_visible(value);
    if (!value) return;
    if (auto* parent = get_parent())
        parent->addChild(std::static_pointer_cast<TooltipOverlay>(shared_from_this()));
    ensureOnScreen();
}

void TooltipOverlay::ensureOnScreen() {
    const auto stage = stagekit::display::Stage::current();
    // Left and top are clamped first, even with no stage; the right and bottom shift runs after
    // them. Example: stage 800 wide, x 750, width 80: right is 830, dx is -30, so x becomes 720.
    if (get_x() < 0) set_x(0);
    if (get_y() < 0) set_y(0);
    if (!stage) return;
    const double stageWidth = stage->get_stageWidth();
    const double stageHeight = stage->get_stageHeight();
    const double right = get_x() + get_width();
    const double bottom = get_y() + get_height();
    const double dx = right >= stageWidth ? stageWidth - right : 0;
    const double dy = bottom >= stageHeight ? stageHeight - bottom : 0;
    set_x(get_x() + dx);
    set_y(get_y() + dy);
}

void TooltipOverlay::handleMouseEvents(Event& event) {
    // A repeated mouseOver on a box that is already shown is ignored, so the box does not jump. A
    // mouseOver that is not a MouseEvent shows the box at its last position.
    if (event.type == MouseEvent::MOUSE_OVER && !get_visible()) {
        if (const auto* mouse = dynamic_cast<const MouseEvent*>(&event)) {
            set_x(mouse->stageX + 10);
            set_y(mouse->stageY + 10);
        }
        setVisible(true);
    } else if (event.type == MouseEvent::MOUSE_OUT) {
        setVisible(false);
    }
}

RUNTIME_REGISTRATION(orb_system_debug_Tooltip) {
    runtime::Type::define<TooltipOverlay>("orb.system.debug.TooltipOverlay");
}

}  // namespace orb::system::debug
