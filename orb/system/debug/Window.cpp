/*
 * Implements the debugger window frame that the user can drag and resize. construct builds the
 * frame from stretched bitmaps, gives non-closable windows a save id and waits for enterFrame.
 * init then hooks mouseMove and mouseUp on the stage and mouseDown on the window. onMouseMove
 * tracks hover over the title bar and the handle and carries out drags and resizes; onMouseDown
 * starts them from that hover state, and onMouseUp ends them. updateSize clamps the size to
 * minSize..maxSize and bound clamps the position to _bounds. destroy nulls the sizes and _drag,
 * which turns updateSize and onMouseMove into no-ops.
 */
#include "orb/system/debug/Window.h"

#include <algorithm>
#include <cmath>

#include "orb/OrbG.h"
#include "orb/system/debug/DebuggerIcons.h"
#include "orb/system/debug/DebuggerUtil.h"
#include "orb/system/ui/OrbSystemButton.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbSave.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/MouseEvent.h"
#include "stagekit/text/TextField.h"

namespace orb::system::debug {

using stagekit::display::Bitmap;
using stagekit::display::BitmapData;
using stagekit::events::Event;
using stagekit::events::MouseEvent;
using Listener = stagekit::events::EventDispatcher::Listener;

// Source of the ids: the first non-closable window gets id 0, the next one 1.
int Window::windowAmount = 0;

namespace {

constexpr std::uint32_t SHADOW_COLOR = 0xFF000000u;
constexpr std::uint32_t BACKGROUND_COLOR = 0xDD5F5F5Fu;
constexpr std::uint32_t HEADER_COLOR = 0xBB000000u;
constexpr int HEADER_HEIGHT = 15;
constexpr double FADED = 0.8;

int absInt(double v) { return runtime::toInt(std::fabs(v)); }

}  // namespace

void Window::construct(const std::string& title, std::shared_ptr<BitmapData> icon, double width,
                       double height, bool resizable, Bounds bounds, bool closable, bool alwaysOnTop) {
    minSize = stagekit::geom::Point(50, 30);
    _width = absInt(width);
    _height = absInt(height);
    // Sets maxSize, so it must come before updateSize below.
    updateBounds(bounds);
    _drag = stagekit::geom::Point(0, 0);
    _resizable = resizable;
    _closable = closable;
    _alwaysOnTop = alwaysOnTop;

    _shadow = std::make_shared<Bitmap>(std::make_shared<BitmapData>(1, 2, true, SHADOW_COLOR));
    _background = std::make_shared<Bitmap>(std::make_shared<BitmapData>(1, 1, true, BACKGROUND_COLOR));
    _header = std::make_shared<Bitmap>(std::make_shared<BitmapData>(1, HEADER_HEIGHT, true, HEADER_COLOR));
    _background->set_y(headerHeight());

    _title = DebuggerUtil::createTextField(2, -1);
    _title->set_alpha(FADED);
    _title->set_text(title);

    addChild(_shadow);
    addChild(_background);
    addChild(_header);
    addChild(_title);

    if (icon) {
        _icon = std::make_shared<Bitmap>(icon);
        _icon->set_x(5);
        _icon->set_y(2);
        _icon->set_alpha(FADED);
        // The title moves right of the icon with a 2 px gap; an icon 16 px wide puts it at x 23.
        _title->set_x(_icon->get_x() + _icon->get_width() + 2);
        addChild(_icon);
    }

    if (_resizable) {
        _handle = std::make_shared<Bitmap>(GraphicWindowHandle::make());
        addChild(_handle);
    }

    // Closable windows take no id, read no saved visibility and stay visible.
    if (!_closable) {
        _id = windowAmount;
        loadSaveData();
        windowAmount += 1;
    } else {
        _closeButton = ui::OrbSystemButton::make(GraphicCloseButton::make(),
                                                 ui::OrbSystemButton::Handler(this, &Window::close));
        _closeButton->set_alpha(FADED);
        addChild(_closeButton);
    }

    // When both sizes are 0, updateSize is skipped, because it would raise them to minSize 50 x
    // 30.
    if (_width != 0 || _height != 0) updateSize();
    bound();

    addEventListener(Event::ENTER_FRAME, Listener(this, &Window::init));
}

double Window::headerHeight() const { return _header ? _header->get_height() : HEADER_HEIGHT; }

// Until the window has a stage this returns at once and stays registered, so it retries on every
// frame.
void Window::init(Event&) {
    auto* stage = get_stage();
    if (!stage) return;
    removeEventListener(Event::ENTER_FRAME, Listener(this, &Window::init));
    // Weak registrations on the stage: a window dropped without destroy()
    // does not stay alive through them, and they go with it.
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    stage->addEventListener(MouseEvent::MOUSE_MOVE, self, &Window::onMouseMove, false, 0, true);
    stage->addEventListener(MouseEvent::MOUSE_UP, self, &Window::onMouseUp, false, 0, true);
    addEventListener(MouseEvent::MOUSE_DOWN, Listener(this, &Window::onMouseDown));
    // Kept so that destroy() can unregister from this stage even when Stage::current() is another
    // one later.
    _listenedStage = std::static_pointer_cast<stagekit::display::Stage>(stage->shared_from_this());
}

// When the bounds are narrower than the window, the outer std::min wins. Example: left 0, right
// 400, width 100, x 350 gives min(max(350, 0), 300) = 300.
void Window::bound() {
    if (!_bounds) return;
    const auto& b = *_bounds;
    set_x(std::min(std::max(get_x(), b.get_left()), b.get_right() - _width));
    set_y(std::min(std::max(get_y(), b.get_top()), b.get_bottom() - _height));
}

void Window::reposition(double x, double y) {
    set_x(x);
    set_y(y);
    bound();
}

void Window::resize(double width, double height) {
    _width = absInt(width);
    _height = absInt(height);
    updateSize();
}

void Window::updateSize() {
    if (!minSize || !maxSize || !_header) return;  // destroyed
    // Example: bounds of 300 x 200 and resize(400, 10) give 300 x 30. The background is then 30 -
    // 15 = 15 px tall and the shadow sits at y 30.
    _width = runtime::toInt(std::min(std::max(double(_width), minSize->x), maxSize->x));
    _height = runtime::toInt(std::min(std::max(double(_height), minSize->y), maxSize->y));

    _header->set_scaleX(_width);
    _background->set_scaleX(_width);
    _background->set_scaleY(_height - headerHeight());
    _shadow->set_scaleX(_width);
    _shadow->set_y(_height);
    // The title sizes itself to its text; lay it out first so that the width
    // set here holds until the text changes.
    _title->get_width();
    _title->set_width(_width - 4);

    if (_resizable && _handle) {
        _handle->set_x(_width - _handle->get_width());
        _handle->set_y(_height - _handle->get_height());
    }
    if (_closeButton) {
        _closeButton->set_x(_width - _closeButton->get_width() - 3);
        _closeButton->set_y(3);
    }
}

void Window::updateBounds(Bounds bounds) {
    _bounds = bounds;
    // Without bounds, maxSize is MAX_SIZE on both sides, so updateSize sets no practical upper
    // limit.
    maxSize = bounds ? stagekit::geom::Point(bounds->width, bounds->height)
                     : stagekit::geom::Point(MAX_SIZE, MAX_SIZE);
}

void Window::loadSaveData() {
    const auto& save = OrbG::save;
    // Needs a save slot whose status check passes; otherwise the window keeps its current
    // visibility.
    if (!save || !save->checkStatus()) return;
    // A missing list is created with ten true flags and flushed at once, so the first ids start
    // visible.
    if (save->data[SAVE_KEY].isNull()) {
        initWindowsSave();
        save->flush();
    }
    // Only a list of flags is read: any other value, an entry past its end
    // and an entry that is not a flag count as no entry (hidden).
    const runtime::Dynamic& settings = save->data[SAVE_KEY];
    const runtime::Dynamic& entry =
        settings.isArray() && _id >= 0 ? settings.at(static_cast<std::size_t>(_id)) : runtime::Dynamic();
    set_visible(entry.isBool() && entry.asBool());
}

void Window::initWindowsSave() {
    const auto& save = OrbG::save;
    if (!save || !save->data.isRecord()) return;
    runtime::DynArray flags;
    for (int i = 0; i < SAVED_WINDOWS; ++i) flags.push_back(true);
    save->data.asRecord().set(SAVE_KEY, runtime::Dynamic(std::move(flags)));
}

void Window::bringToFront() {
    if (auto* parent = get_parent()) parent->addChild(std::static_pointer_cast<Window>(shared_from_this()));
}

// Relies on the hover flags set by the last onMouseMove. A drag records the pointer's offset
// inside the window. A resize records the distance from the pointer to the bottom-right corner:
// with width 200, a press at x 195 stores 5, and a later pointer x of 250 resizes the window to
// 255.
void Window::onMouseDown(Event&) {
    if (_overHeader) {
        if (_alwaysOnTop) bringToFront();
        _dragging = true;
        _drag = stagekit::geom::Point(get_mouseX(), get_mouseY());
    } else if (_overHandle) {
        if (_alwaysOnTop) bringToFront();
        _resizing = true;
        _drag = stagekit::geom::Point(_width - get_mouseX(), _height - get_mouseY());
    }
}

void Window::onMouseMove(Event&) {
    // _drag is null only after destroy(), so a call after that does nothing.
    if (!_drag) return;  // destroyed
    // Negative pointer coordinates count as 0, so a resize target is never below the stored
    // offset.
    const double mx = std::max(get_mouseX(), 0.0);
    const double my = std::max(get_mouseY(), 0.0);
    auto* parent = get_parent();
    // A window off the display list is treated like one in a hidden parent.
    if (!parent || !parent->get_visible()) {
        _overHeader = _overHandle = false;
        return;
    }
    if (_dragging) {
        _overHeader = true;
        // The new position is the pointer in the parent's coordinates minus the press offset, so
        // the grabbed point stays under the pointer.
        set_x(parent->get_mouseX() - _drag->x);
        set_y(parent->get_mouseY() - _drag->y);
        bound();
    } else if (_resizing) {
        _overHandle = true;
        resize(mx + _drag->x, my + _drag->y);
    } else if (mx >= 0 && mx <= _width && my >= 0 && my <= _height) {
        // The title bar test uses the header's scaled size, which is _width by 15.
        _overHeader = mx <= _header->get_width() && my <= _header->get_height();
        if (_resizable && _handle)
            _overHandle = mx >= _width - _handle->get_width() && my >= _height - _handle->get_height();
    } else {
        _overHeader = _overHandle = false;
    }
}

void Window::onMouseUp(Event&) { _dragging = _resizing = false; }

void Window::removeFrameChild(std::shared_ptr<stagekit::display::DisplayObject> child) {
    if (child && child->get_parent() == this) removeChild(child);
}

void Window::destroy() {
    // Nulling these makes updateSize and onMouseMove return early from now on.
    minSize.reset();
    maxSize.reset();
    _bounds.reset();
    removeFrameChild(_shadow);
    _shadow = nullptr;
    removeFrameChild(_background);
    _background = nullptr;
    removeFrameChild(_header);
    _header = nullptr;
    removeFrameChild(_title);
    _title = nullptr;
    removeFrameChild(_handle);
    _handle = nullptr;
    _drag.reset();
    _closeButton = util::OrbDestroyUtil::destroy(_closeButton);

    removeEventListener(Event::ENTER_FRAME, Listener(this, &Window::init));
    removeEventListener(MouseEvent::MOUSE_DOWN, Listener(this, &Window::onMouseDown));
    // Listeners are removed from both the recorded stage and the current one, since the two may
    // differ.
    auto removeFrom = [this](stagekit::display::Stage* stage) {
        if (!stage) return;
        if (stage->hasEventListener(MouseEvent::MOUSE_MOVE))
            stage->removeEventListener(MouseEvent::MOUSE_MOVE, Listener(this, &Window::onMouseMove));
        if (stage->hasEventListener(MouseEvent::MOUSE_UP))
            stage->removeEventListener(MouseEvent::MOUSE_UP, Listener(this, &Window::onMouseUp));
    };
    removeFrom(_listenedStage.lock().get());
    removeFrom(stagekit::display::Stage::current().get());
    _listenedStage.reset();
}

void Window::close() { destroy(); }

RUNTIME_REGISTRATION(orb_system_debug_Window) {
    // Exposes _width, _height and _id to the runtime type system by name.
    runtime::Type::define<Window>("orb.system.debug.Window")
        .field("_width", &Window::_width)
        .field("_height", &Window::_height)
        .field("_id", &Window::_id);
}

}  // namespace orb::system::debug
