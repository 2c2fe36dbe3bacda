/*
 * Builds the stage over an optional window, runs each frame as enter and exit broadcasts followed
 * by a render, and turns window pointer, key and touch input into events aimed at the object under
 * the point or in focus. The last stage created is kept, weakly, as the process's current stage.
 * Hit testing walks the display tree front to back, carrying each object's matrix into stage
 * coordinates. The dispatch methods keep their target alive while its listeners run, and track the
 * hover object and the left-button press target to send over, out and click.
 */
#include "stagekit/display/Stage.h"

#include <algorithm>
#include <cmath>

#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "stagekit/display/InteractiveObject.h"
#include "stagekit/display/MovieClip.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/events/FocusEvent.h"
#include "stagekit/events/KeyboardEvent.h"
#include "stagekit/events/MouseEvent.h"
#include "stagekit/events/TouchEvent.h"
#include "stagekit/render/StageRenderers.h"
#include "stagekit/ui/StageInput.h"

namespace stagekit::display {

namespace {
// Allocated once and never freed, so the weak pointer outlives every static at exit; being weak,
// it never keeps a stage alive.
std::weak_ptr<Stage>& currentStage() {
    static auto* s = new std::weak_ptr<Stage>();
    return *s;
}
}  // namespace

// Negative sizes clamp to 0. With a window, the window's size, context type, focus, background and
// a positive frame rate override them, and only the low 24 bits of the background are kept.
std::shared_ptr<Stage> Stage::create(hostkit::app::Window* window, int width, int height) {
    auto stage = std::make_shared<Stage>();
    stage->window_ = window;
    stage->stageWidth_ = width < 0 ? 0 : width;
    stage->stageHeight_ = height < 0 ? 0 : height;
    if (window) {
        stage->stageWidth_ = window->get_width();
        stage->stageHeight_ = window->get_height();
        stage->contextType_ = window->renderContextType();
        stage->windowFocus_ = window->get_focused();
        if (auto bg = window->background()) stage->color = static_cast<std::uint32_t>(*bg) & 0xFFFFFF;
        if (window->get_frameRate() > 0) stage->frameRate_ = window->get_frameRate();
        // A GL window renders on the GPU; a window without GL shows frames
        // drawn on the CPU. setRenderer can replace either.
        stage->renderer_ = render::StageRenderers::forWindow(window);
        // The window holds a raw pointer to this stage as its client; the destructor takes it back
        // if the stage is still that client.
        window->setClient(stage.get());
    }
    // The stage points at itself before any child is added, so the root clip joins a tree that
    // already has its stage.
    stage->setStageRecursive(stage.get());
    stage->root_ = std::make_shared<MovieClip>();
    stage->addChild(stage->root_);
    // Each create replaces the current stage; current() yields null once that stage is gone.
    currentStage() = stage;
    if (window) ui::StageInput::attach(stage);
    return stage;
}

std::shared_ptr<Stage> Stage::current() { return currentStage().lock(); }

Stage::Stage() = default;
Stage::~Stage() {
    if (window_ && window_->client() == this) window_->setClient(nullptr);
}

// Zero, negative, NaN and infinite rates are ignored and the old rate is returned; others are
// capped, e.g. 2400 becomes 1000.
double Stage::set_frameRate(double fps) {
    if (fps > 0 && std::isfinite(fps)) frameRate_ = std::min(fps, 1000.0);
    return frameRate_;
}

// While the window is open its fullscreen flag wins: not fullscreen reads NORMAL whatever was
// stored, and fullscreen with NORMAL stored reads FULL_SCREEN; otherwise the stored state is
// returned.
StageDisplayState Stage::get_displayState() const {
    if (window_ && !window_->closed()) {
        bool full = window_->get_fullscreen();
        if (!full) return StageDisplayState::NORMAL;
        if (displayState_ == StageDisplayState::NORMAL) return StageDisplayState::FULL_SCREEN;
    }
    return displayState_;
}

StageDisplayState Stage::set_displayState(StageDisplayState s) {
    displayState_ = s;
    // Any state but NORMAL asks the window for fullscreen; the stored state is returned whether or
    // not the window complies.
    if (window_) window_->set_fullscreen(s != StageDisplayState::NORMAL);
    return s;
}

InteractiveObject* Stage::get_focus() const {
    auto f = focus_.lock();
    return f ? dynamic_cast<InteractiveObject*>(f.get()) : nullptr;
}

// Setting the same object again sends nothing. FOCUS_OUT goes to the old object, with the new one
// as related object, before focus moves; FOCUS_IN then goes to the new one, with the old one as
// related object.
InteractiveObject* Stage::set_focus(InteractiveObject* obj) {
    InteractiveObject* old = get_focus();
    if (old == obj) return obj;
    if (old) {
        events::FocusEvent e(events::FocusEvent::FOCUS_OUT, true, false, obj);
        old->dispatchEvent(e);
    }
    // Held weakly, so a focused object that is destroyed reads back as no focus.
    focus_ = obj ? obj->weak_from_this() : std::weak_ptr<events::EventDispatcher>();
    if (obj) {
        events::FocusEvent e(events::FocusEvent::FOCUS_IN, true, false, old);
        obj->dispatchEvent(e);
    }
    return obj;
}

// The stage's own entries come first; a missing key falls back to the application's metadata, and
// without one to an empty string.
std::string Stage::metadata(const std::string& key) const {
    auto it = metadata_.find(key);
    if (it == metadata_.end() && window_ && window_->application())
        return window_->application()->meta.get(key);
    return it == metadata_.end() ? std::string() : it->second;
}

// If presentNow runs during the broadcasts it sets shownEarly_, and this frame's render is then
// skipped because the frame was already shown.
void Stage::frame() {
    inFrame_ = true;
    shownEarly_ = false;
    events::EventDispatcher::broadcast(events::Event::ENTER_FRAME);
    events::EventDispatcher::broadcast(events::Event::EXIT_FRAME);
    inFrame_ = false;
    if (shownEarly_) {
        shownEarly_ = false;
        return;
    }
    if (renderer_) renderer_->render(*this, window_);
}

// Renders and swaps at once; inside a frame it also holds the window's next swap and marks the
// frame as shown, so that frame() does not render it again.
void Stage::presentNow() {
    if (!renderer_ || !window_) return;
    renderer_->render(*this, window_);
    window_->swap();
    if (inFrame_) {
        window_->holdNextSwap();
        shownEarly_ = true;
    }
}

void Stage::onFrame(hostkit::app::Window& window) {
    window_ = &window;
    frame();
}

// Other windows are ignored; the renderer is dropped with the window, so nothing renders into it
// after closing.
void Stage::onWindowClosing(hostkit::app::Window& window) {
    if (window_ != &window) return;
    renderer_.reset();
    window_ = nullptr;
}

// Negative sizes clamp to 0; an unchanged size sends no RESIZE and leaves the renderer alone.
void Stage::resize(int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (width == stageWidth_ && height == stageHeight_) return;
    stageWidth_ = width;
    stageHeight_ = height;
    if (renderer_) renderer_->resize(width, height);
    events::Event e(events::Event::RESIZE);
    dispatchEvent(e);
}

// ACTIVATE or DEACTIVATE is broadcast only when focus really changes.
void Stage::setWindowFocus(bool gained) {
    if (gained == windowFocus_) return;
    windowFocus_ = gained;
    events::EventDispatcher::broadcast(gained ? events::Event::ACTIVATE : events::Event::DEACTIVATE);
}

bool Stage::getLocalBounds(geom::Rectangle& out) const { return DisplayObjectContainer::getLocalBounds(out); }

// --- hit testing -------------------------------------------------------------

namespace {

struct Hit {
    bool hit = false;
    InteractiveObject* target = nullptr;
};

// Returns whether the stage point hits o or its children, and which interactive object takes it.
// The matrix applies the scrollRect shift, then o's matrix, then the parent's: a scrollRect at
// (10, 20) moves content by (-10, -20). A point outside the scrollRect misses the whole subtree.
Hit hitObject(DisplayObject& o, const geom::Matrix& parentToStage, double sx, double sy) {
    if (!o.get_visible()) return {};
    geom::Matrix m = o.get_matrix();
    auto sr = o.get_scrollRect();
    if (sr) {
        geom::Matrix shift(1, 0, 0, 1, -sr->x, -sr->y);
        shift.concat(m);
        m = shift;
    }
    m.concat(parentToStage);
    geom::Matrix inv = m;
    inv.invert();
    geom::Point local = inv.transformPoint({sx, sy});
    if (sr && !sr->contains(local.x, local.y)) return {};

    // A non-interactive object counts as enabled; only an InteractiveObject can turn mouse input
    // off.
    auto* io = dynamic_cast<InteractiveObject*>(&o);
    bool enabled = !io || io->get_mouseEnabled();
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o)) {
        auto kids = c->children();
        // Children are tried from last to first, so the topmost is tested first.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Hit h = hitObject(**it, m, sx, sy);
            if (!h.hit) continue;
            if (h.target && c->mouseChildren) return h;
            // A child without a target of its own (a bitmap, a shape), or
            // children that do not take hits: the container takes it.
            if (enabled && io) return {true, io};
            // This container takes no hits: the pointer passes on below.
        }
    }
    // Reached when no child was hit, or a hit passed through a container that takes no hits: o's
    // own content is then tested at the local point.
    if (!enabled) return {};
    // A hit on non-interactive content returns a hit with a null target, so the nearest enabled
    // interactive container above takes it.
    if (o.hitTestContent(local.x, local.y)) return {true, io};
    return {};
}

}  // namespace

// A hit without an interactive target, or no hit at all, lands on the stage itself, so the result
// is never null.
InteractiveObject* Stage::hitTest(double x, double y) {
    geom::Matrix identity;
    auto kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Hit h = hitObject(**it, identity, x, y);
        if (h.hit) return h.target ? h.target : this;
    }
    return this;
}

// --- pointer dispatch ------------------------------------------------------------

void Stage::dispatchPointer(const std::string& type, double x, double y, InteractiveObject* target,
                            int delta) {
    // A null target means the stage; the lock keeps the target alive while listeners run, even if
    // one of them removes it.
    if (!target) target = this;
    auto keep = target->weak_from_this().lock();
    geom::Point local = target->globalToLocal({x, y});
    // The event's local coordinates are the target's; stageX and stageY carry the unchanged stage
    // point.
    events::MouseEvent e(type, true, false, local.x, local.y, nullptr, ctrl_, alt_, shift_, buttonDown_,
                         delta);
    e.stageX = x;
    e.stageY = y;
    target->dispatchEvent(e);
}

// hover_ changes before any event is sent. MOUSE_OUT goes to the old object with the new one as
// related object, then MOUSE_OVER to the new one with the old one; both use the last stored
// pointer position.
void Stage::updateHover(InteractiveObject* target) {
    auto oldShared = hover_.lock();
    auto* old = oldShared ? dynamic_cast<InteractiveObject*>(oldShared.get()) : nullptr;
    if (old == target) return;
    auto keepNew = target ? target->weak_from_this().lock() : nullptr;
    hover_ = keepNew;
    if (old) {
        geom::Point local = old->globalToLocal({pointerX_, pointerY_});
        events::MouseEvent e(events::MouseEvent::MOUSE_OUT, true, false, local.x, local.y, target, ctrl_,
                             alt_, shift_, buttonDown_);
        e.stageX = pointerX_;
        e.stageY = pointerY_;
        old->dispatchEvent(e);
    }
    if (target) {
        geom::Point local = target->globalToLocal({pointerX_, pointerY_});
        events::MouseEvent e(events::MouseEvent::MOUSE_OVER, true, false, local.x, local.y, old, ctrl_, alt_,
                             shift_, buttonDown_);
        e.stageX = pointerX_;
        e.stageY = pointerY_;
        target->dispatchEvent(e);
    }
}

// The pointer position is stored before hit testing because updateHover reads it.
void Stage::dispatchMouseMove(double x, double y) {
    pointerX_ = x;
    pointerY_ = y;
    InteractiveObject* t = hitTest(x, y);
    auto keep = t->weak_from_this().lock();
    updateHover(t);
    dispatchPointer(events::MouseEvent::MOUSE_MOVE, x, y, t);
}

// Button 0 sets buttonDown_ and remembers the press target for CLICK; 1 sends the middle event and
// any other number the right one.
void Stage::dispatchMouseDown(double x, double y, int button) {
    pointerX_ = x;
    pointerY_ = y;
    InteractiveObject* t = hitTest(x, y);
    auto keep = t->weak_from_this().lock();
    updateHover(t);
    if (button == 0) {
        buttonDown_ = true;
        pressTarget_ = keep;
        dispatchPointer(events::MouseEvent::MOUSE_DOWN, x, y, t);
    } else {
        dispatchPointer(
            button == 1 ? events::MouseEvent::MIDDLE_MOUSE_DOWN : events::MouseEvent::RIGHT_MOUSE_DOWN, x, y,
            t);
    }
}

void Stage::dispatchMouseUp(double x, double y, int button) {
    pointerX_ = x;
    pointerY_ = y;
    InteractiveObject* t = hitTest(x, y);
    auto keep = t->weak_from_this().lock();
    updateHover(t);
    // CLICK follows MOUSE_UP only when the release lands on the object that was pressed, and the
    // press target is cleared either way: press on A and release on B, and B gets MOUSE_UP while
    // no one gets CLICK.
    if (button == 0) {
        buttonDown_ = false;
        dispatchPointer(events::MouseEvent::MOUSE_UP, x, y, t);
        auto pressed = pressTarget_.lock();
        pressTarget_.reset();
        if (pressed && pressed.get() == static_cast<events::EventDispatcher*>(t))
            dispatchPointer(events::MouseEvent::CLICK, x, y, t);
    } else {
        dispatchPointer(
            button == 1 ? events::MouseEvent::MIDDLE_MOUSE_UP : events::MouseEvent::RIGHT_MOUSE_UP, x, y, t);
    }
}

// Wheel events leave the hover object as it is.
void Stage::dispatchMouseWheel(double x, double y, int delta) {
    pointerX_ = x;
    pointerY_ = y;
    InteractiveObject* t = hitTest(x, y);
    auto keep = t->weak_from_this().lock();
    dispatchPointer(events::MouseEvent::MOUSE_WHEEL, x, y, t, delta);
}

// Keys go to the focused object or, with none, to the stage; the event takes charCode before
// keyCode.
void Stage::dispatchKey(bool down, int keyCode, int charCode, int keyLocation) {
    InteractiveObject* t = get_focus();
    if (!t) t = this;
    auto keep = t->weak_from_this().lock();
    events::KeyboardEvent e(down ? events::KeyboardEvent::KEY_DOWN : events::KeyboardEvent::KEY_UP, true,
                            false, charCode, keyCode, keyLocation, ctrl_, alt_, shift_);
    t->dispatchEvent(e);
}

// Touches are hit tested like the mouse but leave hover, the stored pointer position and the press
// state untouched.
void Stage::dispatchTouch(const std::string& type, int id, double x, double y, bool primary,
                          double pressure) {
    InteractiveObject* t = hitTest(x, y);
    auto keep = t->weak_from_this().lock();
    geom::Point local = t->globalToLocal({x, y});
    events::TouchEvent e(type, true, false, id, primary, local.x, local.y, 0, 0, pressure, nullptr, ctrl_,
                         alt_, shift_);
    e.stageX = x;
    e.stageY = y;
    t->dispatchEvent(e);
}

}  // namespace stagekit::display
