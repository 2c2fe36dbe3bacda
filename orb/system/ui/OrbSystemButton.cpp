/*
 * Implements the system button. construct sets the icon and handler and subscribes four of its own
 * methods to its mouse events. onMouseDown marks a press, and onMouseUp completes it into a toggle
 * and a handler call. Over and out shift alpha by 0.2 in opposite directions. destroy undoes the
 * subscriptions. Scripts reach enabled and toggleMode as fields and toggled through set_toggled.
 */
#include "orb/system/ui/OrbSystemButton.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/events/MouseEvent.h"

namespace orb::system::ui {

using stagekit::events::Event;
using stagekit::events::MouseEvent;
using Listener = stagekit::events::EventDispatcher::Listener;

void OrbSystemButton::construct(std::shared_ptr<stagekit::display::BitmapData> icon, Handler upHandler_,
                                bool toggleMode_) {
    // With a null icon no bitmap is made.
    if (icon) changeIcon(icon);
    upHandler = std::move(upHandler_);
    toggleMode = toggleMode_;
    // The button listens to itself: the listeners hold no reference to it.
    addEventListener(MouseEvent::MOUSE_UP, Listener(this, &OrbSystemButton::onMouseUp));
    addEventListener(MouseEvent::MOUSE_DOWN, Listener(this, &OrbSystemButton::onMouseDown));
    addEventListener(MouseEvent::MOUSE_OUT, Listener(this, &OrbSystemButton::onMouseOut));
    addEventListener(MouseEvent::MOUSE_OVER, Listener(this, &OrbSystemButton::onMouseOver));
}

void OrbSystemButton::changeIcon(const std::shared_ptr<stagekit::display::BitmapData>& icon) {
    // The old bitmap is removed only while it is still this button's child; a reparented icon is
    // left where it is.
    if (_icon && _icon->get_parent() == this) removeChild(_icon);
    _icon = std::make_shared<stagekit::display::Bitmap>(icon);
    addChild(_icon);
}

bool OrbSystemButton::set_toggled(bool value) {
    // Outside toggle mode the value is stored without touching alpha.
    if (toggleMode) set_alpha(value ? 0.3 : 1);
    return toggled = value;
}

void OrbSystemButton::destroy() {
    // Each removal names the same object and member as its registration in construct.
    removeEventListener(MouseEvent::MOUSE_UP, Listener(this, &OrbSystemButton::onMouseUp));
    removeEventListener(MouseEvent::MOUSE_DOWN, Listener(this, &OrbSystemButton::onMouseDown));
    removeEventListener(MouseEvent::MOUSE_OUT, Listener(this, &OrbSystemButton::onMouseOut));
    removeEventListener(MouseEvent::MOUSE_OVER, Listener(this, &OrbSystemButton::onMouseOver));
    _icon = nullptr;
    upHandler = nullptr;
}

void OrbSystemButton::onMouseDown(Event&) { _mouseDown = true; }

void OrbSystemButton::onMouseUp(Event&) {
    // A release counts only after a press on the button. toggled flips even outside toggle mode;
    // only the alpha change depends on toggleMode.
    if (!enabled || !_mouseDown) return;
    set_toggled(!toggled);
    _mouseDown = false;
    // A copy: the handler may destroy the button, which clears the field.
    const Handler handler = upHandler;
    if (handler) handler();
}

void OrbSystemButton::onMouseOver(Event&) {
    // Over and out pair up: alpha 1 goes to 0.8 and back to 1. If enabled changes between the two,
    // the pair does not cancel.
    if (enabled) set_alpha(get_alpha() - 0.2);
}

void OrbSystemButton::onMouseOut(Event&) {
    if (enabled) set_alpha(get_alpha() + 0.2);
}

RUNTIME_REGISTRATION(orb_system_ui_OrbSystemButton) {
    // toggled is bound through set_toggled, so a script write updates the alpha as well.
    runtime::Type::define<OrbSystemButton>("orb.system.ui.OrbSystemButton")
        .field("enabled", &OrbSystemButton::enabled)
        .field("toggleMode", &OrbSystemButton::toggleMode)
        .property("toggled", &OrbSystemButton::toggled, &OrbSystemButton::set_toggled);
}

}  // namespace orb::system::ui
