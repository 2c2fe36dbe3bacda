/*
 * Runs the Tools window from the stage's mouse and key events and from the engine's postDraw and
 * debugger-visibility signals. construct adds the four tools, whose buttons addTool lays out, and
 * wires those listeners. The mouse handlers keep the pointer's state and world position, and the
 * key handler keeps the key map; the tools read all of these. setActiveTool switches tools and
 * moves the cursor between the system one and the tool's image on the cursor layer. postDraw lets
 * each tool draw and then outlines the selection, and destroy undoes the wiring and sets the flag
 * that stops further tool switches.
 */
#include "orb/system/debug/interaction/Interaction.h"

#include <algorithm>
#include <cmath>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbRenderTarget.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/debug/DebuggerIcons.h"
#include "orb/system/debug/OrbDebugger.h"
#include "orb/system/debug/interaction/tools/Eraser.h"
#include "orb/system/debug/interaction/tools/Mover.h"
#include "orb/system/debug/interaction/tools/Pointer.h"
#include "orb/system/debug/interaction/tools/Tool.h"
#include "orb/system/debug/interaction/tools/Transform.h"
#include "orb/system/frontEnds/DebuggerFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "orb/system/ui/OrbSystemButton.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbSpriteUtil.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/KeyboardEvent.h"
#include "stagekit/events/MouseEvent.h"

namespace orb::system::debug::interaction {

using stagekit::display::Bitmap;
using stagekit::display::DisplayObject;
using stagekit::display::Sprite;
using stagekit::events::Event;
using stagekit::events::KeyboardEvent;
using stagekit::events::MouseEvent;

namespace {

void setUseSystemCursor(bool value) {
    if (OrbG::mouse) OrbG::mouse->set_useSystemCursor(value);
}

// The scale mode's scale, 1 by 1 without one.
void currentScale(double& sx, double& sy) {
    sx = sy = 1;
    if (OrbG::scaleMode && OrbG::scaleMode->scale) {
        sx = OrbG::scaleMode->scale->x;
        sy = OrbG::scaleMode->scale->y;
    }
}

}  // namespace

void Interaction::construct(std::shared_ptr<Sprite> container) {
    // The selection starts empty; Eraser clears it after deleting.
    selectedItems = group::OrbTypedGroup<OrbObject>::make();
    orbPointer = math::OrbPoint::make(0, 0);
    // The cursor layer exists before any tool is added, so registerCustomCursor has a layer to add
    // images to.
    _customCursor = std::make_shared<Sprite>();
    _customCursor->set_mouseEnabled(false);
    // Its cursor images take no hits either: a press under the cursor is a
    // press on what lies below it, not on the overlay.
    _customCursor->mouseChildren = false;
    _orbPointer = InteractionPointer::make();

    // The window frame is built before the tools, since addTool adds the buttons as children and
    // resizes the window.
    Window::construct("Tools", GraphicInteractive::make(), 40, 25, false);
    reposition(2, 100);

    _container = std::move(container);
    // Without a container the layer is never on the display, and destroy finds no parent to take
    // it from.
    if (_container) _container->addChild(_customCursor);

    // This order sets the button places: the first tool with a button gets the first slot.
    addTool(tools::Pointer::make());
    addTool(tools::Mover::make());
    addTool(tools::Eraser::make());
    addTool(tools::Transform::make());

    // The signals outlive the window: they reach it only while it exists.
    std::weak_ptr<Interaction> weakSelf = self();
    // The lambdas hold only a weak reference, so the signals do not keep the window alive.
    _postDrawListener = [weakSelf] {
        if (auto window = weakSelf.lock()) window->postDraw();
    };
    _visibilityListener = [weakSelf] {
        if (auto window = weakSelf.lock()) window->handleDebuggerVisibilityChanged();
    };
    // These same listener objects are passed to remove in destroy.
    if (OrbG::signals && OrbG::signals->postDraw) OrbG::signals->postDraw->add(_postDrawListener);
    if (OrbG::debugger && OrbG::debugger->visibilityChanged)
        OrbG::debugger->visibilityChanged->add(_visibilityListener);

    const auto me = self();
    // Without a current stage no input is recorded, _stage stays empty, and destroy skips the
    // stage.
    if (auto stage = stagekit::display::Stage::current()) {
        stage->addEventListener(MouseEvent::MOUSE_MOVE, me, &Interaction::updateMouse, false, 0, true);
        // Down and up share one handler, which tells them apart by the event type; the two key
        // events work the same way.
        stage->addEventListener(MouseEvent::MOUSE_DOWN, me, &Interaction::handleMouseClick, false, 0, true);
        stage->addEventListener(MouseEvent::MOUSE_UP, me, &Interaction::handleMouseClick, false, 0, true);
        stage->addEventListener(KeyboardEvent::KEY_DOWN, me, &Interaction::handleKeyEvent, false, 0, true);
        stage->addEventListener(KeyboardEvent::KEY_UP, me, &Interaction::handleKeyEvent, false, 0, true);
        _stage = stage;
    }
    if (_container) {
        // Over and out on the container set _debuggerInteraction, which makes updateCustomCursors
        // fall back to the system cursor.
        _container->addEventListener(MouseEvent::MOUSE_OVER, me, &Interaction::handleMouseInDebugger, false,
                                     0, true);
        _container->addEventListener(MouseEvent::MOUSE_OUT, me, &Interaction::handleMouseInDebugger, false, 0,
                                     true);
    }
}

void Interaction::addTool(const ToolRef& tool) {
    // A null tool is dropped without being initialised or counted.
    if (!tool) return;
    tool->init(this);
    _tools.push_back(tool);
    if (!tool->button) return;
    const int count = countToolsWithUIButton();
    const int lines = (count + BUTTONS_PER_ROW - 1) / BUTTONS_PER_ROW;
    const int slot = count / lines;
    tool->button->set_x(slot * BUTTON_STEP - 15);
    tool->button->set_y(lines * ROW_STEP);
    addChild(tool->button);
    resize(std::min(count, BUTTONS_PER_ROW) * BUTTON_STEP + MARGIN, lines * BUTTON_STEP + MARGIN);
}

int Interaction::countToolsWithUIButton() const {
    return static_cast<int>(
        std::count_if(_tools.begin(), _tools.end(), [](const ToolRef& t) { return t && t->button; }));
}

void Interaction::setActiveTool(ToolRef value) {
    if (_destroyed) return;
    // The previous tool is deactivated first, even when it is chosen again. Its button is set to
    // toggled true; only the newly active tool's button is set to false.
    if (const ToolRef previous = activeTool) {
        previous->deactivate();
        if (previous->button) previous->button->set_toggled(true);
    }
    // activeTool still holds the previous tool here, so choosing it again toggles it off.
    if (value == activeTool) value = nullptr;
    activeTool = value;
    if (const ToolRef tool = activeTool) {
        setUseSystemCursor(false);
        if (_customCursor) _customCursor->set_visible(true);
        if (tool->button) tool->button->set_toggled(false);
        // activate() may switch tools itself; what follows sees that.
        tool->activate();
        updateCustomCursors();
    } else {
        setUseSystemCursor(true);
        if (_customCursor) _customCursor->set_visible(false);
    }
    // As of this call, the game's own mouse input is off exactly while a tool is active and both
    // the overlay and the window are visible.
    if (OrbG::mouse) OrbG::mouse->enabled = !isInUse();
}

bool Interaction::isActive() const { return OrbG::debugger && OrbG::debugger->visible && get_visible(); }

bool Interaction::isInUse() const { return isActive() && activeTool != nullptr; }

bool Interaction::keyPressed(int keyCode) const {
    // find is used so that a query never adds a key to the map.
    const auto it = _keysDown.find(keyCode);
    return it != _keysDown.end() && it->second;
}

// The tools draw marks only where painted pixels are drawn: on a cleared
// surface that is then drawn into the main camera's pixel surface.
stagekit::display::Graphics* Interaction::getDebugGraphics() {
    // On other renderers the tools get null and skip drawing. The surface is cleared only when it
    // is handed out.
    if (!OrbRenderTarget::steps().drawsPaintedPixels) return nullptr;
    auto& gfx = util::OrbSpriteUtil::flashGfx();
    gfx.clear();
    return &gfx;
}

void Interaction::copyDebugGraphicsToCamera() {
    if (!OrbRenderTarget::steps().drawsPaintedPixels || !OrbG::camera || !OrbG::camera->buffer()) return;
    OrbG::camera->buffer()->draw(util::OrbSpriteUtil::flashGfxSprite());
}

void Interaction::cameraScroll(double& x, double& y) {
    x = y = 0;
    if (OrbG::camera && OrbG::camera->scroll) {
        x = OrbG::camera->scroll->x;
        y = OrbG::camera->scroll->y;
    }
}

void Interaction::registerCustomCursor(const std::string& name,
                                       std::shared_ptr<stagekit::display::BitmapData> image) {
    // Nothing is added without an image, or once destroy has dropped the layer.
    if (!image || !_customCursor) return;
    // The holder's name is what updateCustomCursors matches to choose which image to show.
    auto holder = std::make_shared<Sprite>();
    holder->set_visible(false);
    holder->set_name(name);
    holder->addChild(std::make_shared<Bitmap>(std::move(image)));
    _customCursor->addChild(holder);
}

void Interaction::updateCustomCursors() {
    // The system cursor is used when no tool is active, when the pointer is over the overlay, or
    // when the tool has no cursor image. In those cases the tool images keep their last
    // visibility.
    if (!activeTool || _debuggerInteraction || !activeTool->cursor) {
        setUseSystemCursor(true);
        return;
    }
    // A tool can pick one of its images through cursorInUse; when that is empty, the image named
    // after the tool is used.
    const std::string name =
        activeTool->cursorInUse.empty() ? activeTool->getName() : activeTool->cursorInUse;
    if (_customCursor)
        for (const auto& child : _customCursor->children()) child->set_visible(child->get_name() == name);
    // The game's mouse sprite is hidden so that only the tool's image shows.
    if (OrbG::mouse && OrbG::mouse->visible) OrbG::mouse->set_visible(false);
}

void Interaction::setToolsCursorVisibility(bool visible) {
    // The system cursor is turned off in both cases, so hiding the tool cursor leaves no cursor
    // showing.
    setUseSystemCursor(false);
    if (!_customCursor) return;
    _customCursor->set_visible(visible);
    if (!visible)
        for (const auto& child : _customCursor->children()) child->set_visible(false);
}

void Interaction::setSystemCursorVisibility(bool visible) {
    // Shows exactly one of the two: the system cursor or the tool cursor layer.
    setUseSystemCursor(visible);
    if (_customCursor) _customCursor->set_visible(!visible);
}

void Interaction::saveSystemCursorInfo() {
    if (!OrbG::mouse) return;
    // Taken when the overlay opens, so that restoreSystemCursor can undo the cursor changes made
    // while it is open.
    _wasMouseVisible = OrbG::mouse->visible;
    _wasUsingSystemCursor = OrbG::mouse->useSystemCursor;
}

void Interaction::restoreSystemCursor() {
    if (OrbG::mouse) {
        OrbG::mouse->set_useSystemCursor(_wasUsingSystemCursor);
        OrbG::mouse->set_visible(_wasMouseVisible);
    }
    if (_customCursor) _customCursor->set_visible(false);
}

void Interaction::updateMouse(Event& event) {
    auto* mouse = dynamic_cast<MouseEvent*>(&event);
    if (!mouse) return;
    double sx, sy;
    // Stage positions are divided by this scale to get game pixels.
    currentScale(sx, sy);
    double offsetX = 0, offsetY = 0;
    if (activeTool && activeTool->cursor) {
        // This is half the cursor image, in game pixels. Example: an image 16 wide at scale 2
        // gives offsetX 4.
        offsetX = activeTool->cursor->get_width() / sx * 0.5;
        offsetY = activeTool->cursor->get_height() / sy * 0.5;
    }
    if (_customCursor) {
        // The layer is placed at the stage position plus the offset in game pixels.
        _customCursor->set_x(mouse->stageX + offsetX);
        _customCursor->set_y(mouse->stageY + offsetY);
    }
    // The scaled position is converted by toInt before updatePositions turns it into a world
    // position.
    _orbPointer->setGlobalScreenPosition(runtime::toInt(mouse->stageX / sx),
                                         runtime::toInt(mouse->stageY / sy));
    _orbPointer->updatePositions();
    // Example: a pointer at world x 120 with offsetX 4 gives orbPointer x 124.
    if (orbPointer) orbPointer->set(_orbPointer->x + offsetX, _orbPointer->y + offsetY);
}

void Interaction::handleMouseClick(Event& event) {
    const bool down = event.type == MouseEvent::MOUSE_DOWN;
    const bool up = event.type == MouseEvent::MOUSE_UP;
    // A press on the overlay's own widgets is not a tool press.
    if (down && belongsToDebugger(dynamic_cast<const DisplayObject*>(event.target))) return;
    // A press on the overlay leaves all three flags unchanged, but a release always counts. The
    // two just flags are rewritten on each press and release and are not reset here, so each stays
    // set until the next such event.
    pointerJustPressed = down;
    pointerJustReleased = up;
    if (pointerJustPressed)
        pointerPressed = true;
    else if (pointerJustReleased)
        pointerPressed = false;
}

bool Interaction::belongsToDebugger(const DisplayObject* object) { return OrbDebugger::contains(object); }

void Interaction::handleMouseInDebugger(Event& event) {
    // While the window is inactive, the events pass on untouched.
    if (!isActive()) return;
    if (event.type == MouseEvent::MOUSE_OVER)
        _debuggerInteraction = true;
    else if (event.type == MouseEvent::MOUSE_OUT)
        _debuggerInteraction = false;
    // Propagation is stopped only while the window is active, so the container's ancestors do not
    // see the over or out.
    event.stopPropagation();
}

void Interaction::handleKeyEvent(Event& event) {
    auto* key = dynamic_cast<KeyboardEvent*>(&event);
    if (!key) return;
    if (event.type == KeyboardEvent::KEY_DOWN) {
        // Once seen, a key keeps its entry in the map, true or false; keyPressed reads that entry.
        _keysDown[key->keyCode] = true;
    } else if (event.type == KeyboardEvent::KEY_UP) {
        _keysDown[key->keyCode] = false;
        _keysUp[key->keyCode] = _turn;
    }
}

void Interaction::handleDebuggerVisibilityChanged() {
    // Opening the overlay saves the cursor state; closing it restores that state and hides the
    // tool cursor layer.
    if (OrbG::debugger && OrbG::debugger->visible)
        saveSystemCursorInfo();
    else
        restoreSystemCursor();
}

void Interaction::postDraw() {
    // Nothing draws while the overlay or the window is hidden.
    if (!isActive()) return;
    // A copy: a tool's draw must not change the list under the walk.
    const auto tools = _tools;
    for (const auto& tool : tools)
        if (tool) tool->draw();
    // The selection outline is drawn after all the tools have drawn.
    if (shouldDrawItemsSelection) drawItemsSelection();
}

void Interaction::drawItemsSelection() {
    // The surface is cleared here, so only the outlines from this call are copied.
    auto* gfx = getDebugGraphics();
    if (!gfx || !selectedItems) return;
    double scrollX, scrollY;
    cameraScroll(scrollX, scrollY);
    for (std::size_t i = 0; i < selectedItems->members.size(); ++i) {
        const auto member = selectedItems->members[i];
        // scrollFactor is only checked for null; its value does not enter the rectangle below.
        if (!member || !member->scrollFactor || !member->isOnScreen()) continue;
        gfx->lineStyle(0.9, 0xFF0000);
        // World position minus camera scroll gives the screen rectangle. Example: x 300 with
        // scroll x 100 is drawn at x 200.
        gfx->drawRect(member->x - scrollX, member->y - scrollY, member->width, member->height);
    }
    // The surface is copied once, after all the outlines are drawn.
    copyDebugGraphicsToCamera();
}

void Interaction::destroy() {
    // Removes the same listener objects that construct added.
    if (OrbG::signals && OrbG::signals->postDraw) OrbG::signals->postDraw->remove(_postDrawListener);
    if (OrbG::debugger && OrbG::debugger->visibilityChanged)
        OrbG::debugger->visibilityChanged->remove(_visibilityListener);

    if (auto stage = _stage.lock()) {
        // Each Listener is built from this and the same method, to match what construct added
        // through self().
        stage->removeEventListener(MouseEvent::MOUSE_MOVE, Listener(this, &Interaction::updateMouse));
        stage->removeEventListener(MouseEvent::MOUSE_DOWN, Listener(this, &Interaction::handleMouseClick));
        stage->removeEventListener(MouseEvent::MOUSE_UP, Listener(this, &Interaction::handleMouseClick));
        stage->removeEventListener(KeyboardEvent::KEY_DOWN, Listener(this, &Interaction::handleKeyEvent));
        stage->removeEventListener(KeyboardEvent::KEY_UP, Listener(this, &Interaction::handleKeyEvent));
    }
    if (_container) {
        _container->removeEventListener(MouseEvent::MOUSE_OVER,
                                        Listener(this, &Interaction::handleMouseInDebugger));
        _container->removeEventListener(MouseEvent::MOUSE_OUT,
                                        Listener(this, &Interaction::handleMouseInDebugger));
    }
    if (_customCursor) {
        // The layer is taken off its parent and then dropped, so registerCustomCursor and the
        // cursor methods skip it afterwards.
        if (auto* parent = _customCursor->get_parent()) parent->removeChild(_customCursor);
        _customCursor = nullptr;
    }
    // The buttons stay in the window: their clicks must not reach the tools.
    for (const auto& tool : _tools)
        if (tool && tool->button) tool->button->upHandler = nullptr;
    util::OrbDestroyUtil::destroyArray(_tools);
    selectedItems = util::OrbDestroyUtil::destroy(selectedItems);
    orbPointer = util::OrbDestroyUtil::destroy(orbPointer);
    _keysDown.clear();
    _keysUp.clear();
    // From here on, setActiveTool returns at once.
    _destroyed = true;
}

RUNTIME_REGISTRATION(orb_system_debug_interaction_Interaction) {
    // Exposes the three pointer flags and the selection switch to the runtime type by name.
    runtime::Type::define<Interaction>("orb.system.debug.interaction.Interaction")
        .field("pointerJustPressed", &Interaction::pointerJustPressed)
        .field("pointerJustReleased", &Interaction::pointerJustReleased)
        .field("pointerPressed", &Interaction::pointerPressed)
        .field("shouldDrawItemsSelection", &Interaction::shouldDrawItemsSelection);
}

}  // namespace orb::system::debug::interaction
