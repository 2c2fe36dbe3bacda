/*
 * Keeps every mouse registration in _list in priority order, and each update turns the pointer's
 * state into callbacks. update first collects the registrations under the mouse or any touch and
 * compares them with the previous update's _overList to call out and over. Then, while the mouse
 * is enabled, it calls move, down, up, click, double click and wheel. Left-button presses put
 * click candidates in _downList, and first clicks wait in _clickList for a second. Registrations
 * are destroyed on the pre-state-switch signal and by destroy; after destroy the manager accepts
 * nothing and does nothing.
 */
#include "orb/input/mouse/OrbMouseEventManager.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbObject.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/mouse/OrbMouseButton.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbSignal0.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::input::mouse {

using SwitchListener = util::OrbSignal0::Listener;

namespace {
// The object exists and is visible.
bool shown(const std::shared_ptr<OrbObject>& o) { return o && o->exists && o->visible; }

bool holds(const OrbMouseEventManager::List& list, const std::shared_ptr<OrbObject>& object) {
    for (const auto& r : list)
        if (r && r->object == object) return true;
    return false;
}

// 0 without a registered game.
int ticks() { return OrbG::game ? OrbG::game->ticks : 0; }

// Runs one of a registration's callbacks. The callback and the object are
// copies: a callback may remove its own registration, which clears both
// while the callback still runs.
void fire(const OrbMouseEvent::Callback& callback, const std::shared_ptr<OrbObject>& object) {
    const OrbMouseEvent::Callback running = callback;
    const std::shared_ptr<OrbObject> target = object;
    running(target);
}
}  // namespace

void OrbMouseEventManager::construct() {
    mouseClickedTime = -1;
    _point = math::OrbPoint::get();
    // Compared against differences of game ticks in callClicks.
    maxDoubleClickDelay = 500;
    OrbBasic::construct();
    _list.clear();
    _overList.clear();
    _downList.clear();
    _clickList.clear();
    if (OrbG::signals) {
        // Each state switch drops every registration.
        OrbG::signals->preStateSwitch->add(SwitchListener(this, &OrbMouseEventManager::removeAll));
        _subscribed = true;
    }
}

OrbMouseEventManager::~OrbMouseEventManager() {
    if (_subscribed && OrbG::signals)
        OrbG::signals->preStateSwitch->remove(SwitchListener(this, &OrbMouseEventManager::removeAll));
}

OrbMouseEventManager::Registration OrbMouseEventManager::add(const std::shared_ptr<OrbObject>& object,
                                                             Callback onMouseDown, Callback onMouseUp,
                                                             Callback onMouseOver, Callback onMouseOut,
                                                             bool mouseChildren, bool mouseEnabled,
                                                             bool pixelPerfect,
                                                             std::shared_ptr<std::vector<int>> mouseButtons) {
    // A null object or a destroyed manager gives no registration.
    if (!object || _destroyed) return nullptr;
    // Built even when a registration exists, so its defaults, such as the left-button list for a
    // null mouseButtons, also reach the existing registration.
    auto fresh = OrbMouseEvent::make(object, std::move(onMouseDown), std::move(onMouseUp),
                                     std::move(onMouseOver), std::move(onMouseOut), mouseChildren,
                                     mouseEnabled, pixelPerfect, std::move(mouseButtons));
    if (auto old = get(object)) {
        // One registration per object: the old one keeps its place.
        old->onMouseDown = fresh->onMouseDown;
        old->onMouseUp = fresh->onMouseUp;
        old->onMouseOver = fresh->onMouseOver;
        old->onMouseOut = fresh->onMouseOut;
        old->mouseChildren = fresh->mouseChildren;
        old->mouseEnabled = fresh->mouseEnabled;
        old->pixelPerfect = fresh->pixelPerfect;
        old->mouseButtons = fresh->mouseButtons;
        // The old registration keeps its click, double-click, move and wheel callbacks and its
        // sprite.
        return old;
    }
    // New registrations go last, so earlier ones take precedence in the walk in underPointer.
    _list.push_back(fresh);
    return fresh;
}

bool OrbMouseEventManager::remove(const std::shared_ptr<OrbObject>& object) {
    auto reg = get(object);
    if (!reg) return false;
    // Taken out of every list before destroy clears its callbacks, so no later pass sees it.
    for (List* l : {&_list, &_overList, &_downList, &_clickList}) std::erase(*l, reg);
    reg->destroy();
    return true;
}

void OrbMouseEventManager::setMouseClickCallback(const std::shared_ptr<OrbObject>& object,
                                                 Callback callback) {
    if (auto reg = get(object)) reg->onMouseClick = std::move(callback);
}

void OrbMouseEventManager::setMouseDoubleClickCallback(const std::shared_ptr<OrbObject>& object,
                                                       Callback callback) {
    if (auto reg = get(object)) reg->onMouseDoubleClick = std::move(callback);
}

void OrbMouseEventManager::setMouseMoveCallback(const std::shared_ptr<OrbObject>& object, Callback callback) {
    if (auto reg = get(object)) reg->onMouseMove = std::move(callback);
}

void OrbMouseEventManager::setMouseWheelCallback(const std::shared_ptr<OrbObject>& object,
                                                 Callback callback) {
    if (auto reg = get(object)) reg->onMouseWheel = std::move(callback);
}

OrbMouseEventManager::Registration OrbMouseEventManager::get(const std::shared_ptr<OrbObject>& object,
                                                             const List* list) const {
    if (!object) return nullptr;
    for (const auto& r : list ? *list : _list)
        if (r && r->object == object) return r;
    return nullptr;
}

void OrbMouseEventManager::removeAll() {
    // Does nothing after destroy, so a late signal does not touch the registrations that were
    // released.
    if (_destroyed) return;
    util::OrbDestroyUtil::destroyArray(_list);
    _overList.clear();
    _downList.clear();
    _clickList.clear();
}

void OrbMouseEventManager::clearRegistry() {
    _overList.clear();
    _downList.clear();
    _clickList.clear();
    util::OrbDestroyUtil::destroyArray(_list);
}

bool OrbMouseEventManager::overlapAt(const Registration& event, const std::shared_ptr<OrbCamera>& camera,
                                     OrbPointer& pointer) {
    pointer.getPositionInCameraView(camera, _point);
    // The camera-view position must lie strictly inside the margins. With width 320 and
    // viewMarginX 10, x must be between 10 and 310, exclusive.
    if (!(camera->viewMarginX < _point->x && _point->x < camera->width - camera->viewMarginX &&
          camera->viewMarginY < _point->y && _point->y < camera->height - camera->viewMarginY))
        return false;
    // _point is scratch space; it is overwritten here with the world position for the overlap
    // test.
    pointer.getWorldPosition(camera, _point);
    // The pixel test runs only for sprites when a test is installed; any other registration uses
    // the object's own point test.
    if (event->pixelPerfect && event->sprite && OrbMouseEvent::spritePixelsOverlapPoint)
        return OrbMouseEvent::spritePixelsOverlapPoint(*event->sprite, _point, 1, camera);
    return event->object->overlapsPoint(_point, true, camera);
}

bool OrbMouseEventManager::checkOverlap(const Registration& event) {
    // _point is null after destroy, so every test fails then.
    if (!event || !event->object || !_point) return false;
    auto cameras = event->object->get_cameras();
    if (!cameras) return false;
    for (std::size_t i = 0; i < cameras->size(); ++i) {
        auto camera = (*cameras)[i];
        if (!camera) continue;
        // The mouse or any one touch, on any of the object's cameras, is enough.
        if (OrbG::mouse && overlapAt(event, camera, *OrbG::mouse)) return true;
        if (OrbG::touches) {
            const auto& touches = OrbG::touches->list;
            for (std::size_t t = 0; t < touches.size(); ++t)
                if (touches[t] && overlapAt(event, camera, *touches[t])) return true;
        }
    }
    return false;
}

void OrbMouseEventManager::update(double elapsed) {
    OrbBasic::update(elapsed);
    if (_destroyed) return;
    List current = underPointer();
    // Out is called before over, so when the pointer moves from one object to another, the old one
    // ends first.
    callOut(current);
    callOver(current);
    const auto& mouse = OrbG::mouse;
    if (mouse && mouse->enabled) {
        // Movement is measured against the position before the mouse's latest update.
        if (mouse->x != mouse->_prevX || mouse->y != mouse->_prevY)
            callEach(current, &OrbMouseEvent::onMouseMove);
        callForButtons(current, &OrbMouseEvent::onMouseDown, &OrbMouseButton::get_justPressed);
        const auto left = OrbMouseButton::getByID(OrbMouseButton::LEFT);
        // Candidates are taken after the down callbacks run, and only those with a click or
        // double-click callback that are still shown at that point are kept.
        if (left && left->get_justPressed()) takeClickCandidates(current);
        callForButtons(current, &OrbMouseEvent::onMouseUp, &OrbMouseButton::get_justReleased);
        callClicks(current, left);
        if (mouse->wheel != 0) callEach(current, &OrbMouseEvent::onMouseWheel);
    }
    // Kept also while the mouse is disabled, so over and out are each called
    // once per change rather than on every update.
    _overList = std::move(current);
}

OrbMouseEventManager::List OrbMouseEventManager::underPointer() {
    // In priority order; no callback runs during the walk.
    List current;
    // With A (mouseChildren true), B (false) and C in _list, and all three under the pointer,
    // current is [A, B] and C is not tested.
    for (std::size_t i = 0; i < _list.size(); ++i) {
        const auto r = _list[i];
        if (!r || !r->object || !r->mouseEnabled) continue;
        const auto& o = r->object;
        if (!o->alive || !o->exists || !o->visible) continue;
        if (!checkOverlap(r)) continue;
        current.push_back(r);
        if (!r->mouseChildren) break;
    }
    return current;
}

void OrbMouseEventManager::callOut(const List& current) {
    // Also for objects that were under the pointer and are hidden now.
    for (const auto& r : List(_overList)) {
        if (!r->onMouseOut) continue;
        if (shown(r->object) && holds(current, r->object)) continue;
        fire(r->onMouseOut, r->object);
    }
}

void OrbMouseEventManager::callOver(const List& current) {
    for (const auto& r : current) {
        if (!r->onMouseOver || !shown(r->object)) continue;
        // Over fires only on entry: an object already in the previous list is skipped.
        if (!holds(_overList, r->object)) fire(r->onMouseOver, r->object);
    }
}

void OrbMouseEventManager::callEach(const List& current, Callback OrbMouseEvent::*callback) {
    for (const auto& r : current)
        if ((*r).*callback && shown(r->object)) fire((*r).*callback, r->object);
}

void OrbMouseEventManager::callForButtons(const List& current, Callback OrbMouseEvent::*callback,
                                          bool (OrbMouseButton::*changed)() const) {
    // Once for every listed button whose state changed in this step.
    for (const auto& r : current) {
        // Held here: a callback may destroy the registration.
        const auto buttons = r->mouseButtons;
        if (!((*r).*callback) || !buttons) continue;
        // With mouseButtons [-1, -3] and both buttons just pressed, the down callback runs twice.
        for (int id : *buttons) {
            auto button = OrbMouseButton::getByID(id);
            // The callback and shown are checked again for each button, since the previous call
            // may have removed the registration.
            if (button && ((*button).*changed)() && (*r).*callback && shown(r->object))
                fire((*r).*callback, r->object);
        }
    }
}

void OrbMouseEventManager::takeClickCandidates(const List& current) {
    for (const auto& r : current)
        if ((r->onMouseClick || r->onMouseDoubleClick) && shown(r->object)) _downList.push_back(r);
}

void OrbMouseEventManager::callClicks(const List& current, const std::shared_ptr<OrbMouseButton>& left) {
    // A first click waits no longer than maxDoubleClickDelay for its second.
    if (!_clickList.empty() && ticks() - mouseClickedTime > maxDoubleClickDelay) _clickList.clear();
    if (left && left->get_justReleased()) {
        // A snapshot of the first clicks from before this release.
        const List previous = _clickList;
        mouseClickedTime = ticks();
        _clickList.clear();
        for (const auto& r : List(_downList)) {
            // A click needs both the press and the release on the object.
            if (!shown(r->object) || !holds(current, r->object)) continue;
            if (r->onMouseClick) fire(r->onMouseClick, r->object);
            if (r->onMouseDoubleClick) {
                // Released at tick 1000 and again at 1300 on the same object: the second release
                // gives the double click. That object is not queued again, so a third click starts
                // a new pair.
                if (holds(previous, r->object)) {
                    fire(r->onMouseDoubleClick, r->object);
                } else {
                    _clickList.push_back(r);
                }
            }
        }
    }
    // Candidates last only while the left button is held, so they are dropped after the release
    // step.
    if (!_downList.empty() && !(left && left->get_pressed())) _downList.clear();
}

void OrbMouseEventManager::destroy() {
    clearRegistry();
    _point = util::OrbDestroyUtil::put(_point);
    if (_subscribed && OrbG::signals)
        OrbG::signals->preStateSwitch->remove(SwitchListener(this, &OrbMouseEventManager::removeAll));
    _subscribed = false;
    // From here on, add returns null and update and removeAll do nothing.
    _destroyed = true;
    OrbBasic::destroy();
}

RUNTIME_REGISTRATION(orb_input_mouse_OrbMouseEventManager) {
    runtime::Type::define<OrbMouseEventManager>("orb.input.mouse.OrbMouseEventManager");
}

}  // namespace orb::input::mouse
