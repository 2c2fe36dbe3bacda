/*
 * Drives the engine mouse from the stage's mouse events and the game's mouse position. construct
 * wires each button's down and up to stage events, sends the wheel and leave events to this
 * object, and waits for the game-start signal. update then moves the pointer and the cursor
 * container to the game's mouse position, steps the three buttons and ages the wheel delta. The
 * engine cursor image loads the first time it is shown, and the show and hide methods switch
 * between it and the platform cursor by toggling the container and the platform's Mouse.
 */
#include "orb/input/mouse/OrbMouse.h"

#include "hostkit/graphics/Image.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbSignal0.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/events/MouseEvent.h"
#include "stagekit/ui/Mouse.h"
#include "stagekit/utils/Assets.h"

namespace orb::input::mouse {

using stagekit::display::Bitmap;
using stagekit::display::BitmapData;
using stagekit::events::MouseEvent;
using Listener = OrbStageListeners::Listener;
using GameStartListener = util::OrbSignal0::Listener;

std::string GraphicCursor::resourceName = "__ASSET__:bitmap_orb_input_mouse__OrbMouse_GraphicCursor";

// Width, height and fill are ignored: the size comes from the embedded image, and transparent is
// used only when the resource fails to load.
void GraphicCursor::construct(int, int, bool transparent, std::uint32_t) {
    hostkit::graphics::Image image;
    if (image.loadResource(resourceName)) {
        takeOver(image.get_width(), image.get_height(), image.pixels(), image.get_transparent());
    } else {
        takeOver(0, 0, {}, transparent);  // no picture: an empty bitmap
    }
}

RUNTIME_REGISTRATION(orb_input_mouse_OrbMouse) {
    runtime::Type::define<GraphicCursor>("orb.input.mouse._OrbMouse.GraphicCursor");
}

void OrbMouse::construct(std::shared_ptr<stagekit::display::Sprite> cursorContainer_) {
    OrbPointer::construct();
    _wheelUsed = false;
    _visibleWhenFocusLost = true;
    _cursor = nullptr;
    visible = true;
    useSystemCursor = false;
    wheel = 0;
    enabled = true;
    cursorContainer = std::move(cursorContainer_);
    // The container and its children take no mouse events, so the cursor image does not take the
    // events meant for what lies under it.
    if (cursorContainer) {
        cursorContainer->mouseChildren = false;
        cursorContainer->set_mouseEnabled(false);
    }
    using UpMethod = void (OrbMouseButton::*)(stagekit::events::Event&);
    _leftButton = OrbMouseButton::make(OrbMouseButton::LEFT);
    _stage.attach();
    _stage.add(MouseEvent::MOUSE_DOWN, Listener(_leftButton.get(), &OrbMouseButton::onDown));
    _stage.add(MouseEvent::MOUSE_UP,
               Listener(_leftButton.get(), static_cast<UpMethod>(&OrbMouseButton::onUp)));
    _middleButton = OrbMouseButton::make(OrbMouseButton::MIDDLE);
    _rightButton = OrbMouseButton::make(OrbMouseButton::RIGHT);
    _stage.add(MouseEvent::MIDDLE_MOUSE_DOWN, Listener(_middleButton.get(), &OrbMouseButton::onDown));
    _stage.add(MouseEvent::MIDDLE_MOUSE_UP,
               Listener(_middleButton.get(), static_cast<UpMethod>(&OrbMouseButton::onUp)));
    _stage.add(MouseEvent::RIGHT_MOUSE_DOWN, Listener(_rightButton.get(), &OrbMouseButton::onDown));
    _stage.add(MouseEvent::RIGHT_MOUSE_UP,
               Listener(_rightButton.get(), static_cast<UpMethod>(&OrbMouseButton::onUp)));
    _stage.add("mouseLeave", Listener(this, &OrbMouse::onMouseLeave));
    _stage.add(MouseEvent::MOUSE_WHEEL, Listener(this, &OrbMouse::onMouseWheel));
    // Subscribed only when the signals exist; _subscribed lets unsubscribe remove only what was
    // added.
    if (OrbG::signals) {
        OrbG::signals->postGameStart->add(GameStartListener(this, &OrbMouse::onGameStart));
        _subscribed = true;
    }
    // visible is set directly above, not through set_visible, so no cursor image is loaded yet;
    // onGameStart or onFocus shows it later.
    stagekit::ui::Mouse::hide();
}

OrbMouse::~OrbMouse() { unsubscribe(); }

void OrbMouse::unsubscribe() {
    if (_subscribed && OrbG::signals)
        OrbG::signals->postGameStart->remove(GameStartListener(this, &OrbMouse::onGameStart));
    _subscribed = false;
}

void OrbMouse::update() {
    // The previous position is saved before the move, so the event manager can tell whether the
    // mouse moved in this step.
    _prevX = x;
    _prevY = y;
    if (OrbG::game) {
        const double mx = OrbG::game->get_mouseX();
        const double my = OrbG::game->get_mouseY();
        setGlobalScreenPosition(mx, my);
        if (visible && cursorContainer) {
            cursorContainer->set_x(OrbG::game->get_mouseX());
            cursorContainer->set_y(OrbG::game->get_mouseY());
        }
    }
    if (_leftButton) _leftButton->update();
    if (_middleButton) _middleButton->update();
    if (_rightButton) _rightButton->update();
    // A delta lasts one update. A wheel event sets wheel to 3 and sets _wheelUsed; this update
    // keeps 3 and clears the flag; the next update, with no new event, sets wheel to 0.
    if (!_wheelUsed) wheel = 0;
    _wheelUsed = false;
}

void OrbMouse::reset() {
    if (_leftButton) _leftButton->reset();
    if (_middleButton) _middleButton->reset();
    if (_rightButton) _rightButton->reset();
}

void OrbMouse::onFocus() {
    // Button states are cleared before the cursor is restored. The system-cursor choice is applied
    // first, then the visibility saved when focus was lost.
    reset();
    set_useSystemCursor(useSystemCursor);
    set_visible(_visibleWhenFocusLost);
}

void OrbMouse::onFocusLost() {
    // Saved before set_visible(false) overwrites visible, so onFocus can restore it.
    _visibleWhenFocusLost = visible;
    if (visible) set_visible(false);
    stagekit::ui::Mouse::show();
}

void OrbMouse::destroy() {
    // Listeners are removed first, so no stage event reaches a button while it is being destroyed.
    _stage.removeAll();
    cursorContainer = nullptr;
    _cursor = nullptr;
    _leftButton = util::OrbDestroyUtil::destroy(_leftButton);
    _middleButton = util::OrbDestroyUtil::destroy(_middleButton);
    _rightButton = util::OrbDestroyUtil::destroy(_rightButton);
    unsubscribe();
}

void OrbMouse::placeCursor(std::shared_ptr<Bitmap> cursor, double scale, int xOffset, int yOffset) {
    if (_cursor && cursorContainer) util::OrbDestroyUtil::removeChild(cursorContainer, _cursor);
    // A null bitmap gives the default arrow. The offsets are relative to the container, which
    // update keeps at the mouse position.
    _cursor = cursor ? std::move(cursor) : std::make_shared<Bitmap>(GraphicCursor::make());
    _cursor->set_x(xOffset);
    _cursor->set_y(yOffset);
    _cursor->set_scaleX(scale);
    _cursor->set_scaleY(scale);
    if (cursorContainer) cursorContainer->addChild(_cursor);
}

void OrbMouse::load(double scale, int xOffset, int yOffset) {
    placeCursor(std::make_shared<Bitmap>(GraphicCursor::make()), scale, xOffset, yOffset);
}

void OrbMouse::load(std::shared_ptr<BitmapData> graphic, double scale, int xOffset, int yOffset) {
    if (!graphic) graphic = GraphicCursor::make();
    placeCursor(std::make_shared<Bitmap>(std::move(graphic)), scale, xOffset, yOffset);
}

void OrbMouse::load(const std::string& assetId, double scale, int xOffset, int yOffset) {
    std::shared_ptr<BitmapData> image;
    if (stagekit::utils::Assets::exists(assetId))
        image = stagekit::utils::Assets::getBitmapData(assetId, false);
    placeCursor(std::make_shared<Bitmap>(std::move(image)), scale, xOffset, yOffset);
}

void OrbMouse::load(const BitmapFactory& graphicClass, double scale, int xOffset, int yOffset) {
    if (!graphicClass) {
        load(scale, xOffset, yOffset);
        return;
    }
    placeCursor(graphicClass(), scale, xOffset, yOffset);
}

void OrbMouse::showCursor() {
    // The platform cursor takes precedence over the engine image, and the container is left as it
    // is.
    if (useSystemCursor) {
        stagekit::ui::Mouse::show();
        return;
    }
    if (!_cursor) load();
    if (cursorContainer) cursorContainer->set_visible(true);
    stagekit::ui::Mouse::hide();
}

void OrbMouse::hideCursor() {
    if (cursorContainer) cursorContainer->set_visible(false);
    stagekit::ui::Mouse::hide();
}

void OrbMouse::showSystemCursor() {
    if (cursorContainer) cursorContainer->set_visible(false);
    stagekit::ui::Mouse::show();
}

void OrbMouse::hideSystemCursor() {
    stagekit::ui::Mouse::hide();
    if (visible && cursorContainer) cursorContainer->set_visible(true);
}

bool OrbMouse::set_visible(bool value) {
    if (value) {
        showCursor();
    } else {
        hideCursor();
    }
    return visible = value;
}

bool OrbMouse::set_useSystemCursor(bool value) {
    if (value) {
        showSystemCursor();
    } else {
        hideSystemCursor();
    }
    return useSystemCursor = value;
}

// Re-applies the current visibility once the game has started, which loads and shows the cursor
// image when visible.
void OrbMouse::onGameStart() { set_visible(visible); }

void OrbMouse::onMouseLeave(stagekit::events::Event&) {
    // Releases the right and middle buttons through the onUp that takes no event, which still
    // needs the mouse enabled; the left button keeps its state.
    if (_rightButton) _rightButton->onUp();
    if (_middleButton) _middleButton->onUp();
}

void OrbMouse::onMouseWheel(stagekit::events::Event& event) {
    if (!enabled) return;
    // The flag is set for any wheel event while enabled, but wheel changes only when the event is
    // a MouseEvent.
    _wheelUsed = true;
    if (auto* m = dynamic_cast<MouseEvent*>(&event)) wheel = m->delta;
}

}  // namespace orb::input::mouse
