/*
 * Feeds OrbTouch objects from the stage's touch listeners. A begin finds a touch by point id in
 * _touchesCache, or takes one through recycle, and then presses it; a move updates its position
 * and pressure; an end releases it. Once per step, update moves touches whose input reached
 * RELEASED back to _inactiveTouches and drops their ids from the cache, and it updates the rest. A
 * touch enters the cache only through add, which also lists it, and it leaves the cache when it
 * leaves the list.
 */
#include "orb/input/touch/OrbTouchManager.h"

#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Int.h"
#include "stagekit/events/TouchEvent.h"
#include "stagekit/ui/Multitouch.h"

namespace orb::input::touch {

using stagekit::events::TouchEvent;
using Listener = OrbStageListeners::Listener;

// Static, so every construct overwrites it.
int OrbTouchManager::maxTouchPoints = 0;

void OrbTouchManager::construct() {
    list.clear();
    _inactiveTouches.clear();
    _touchesCache.clear();
    maxTouchPoints = stagekit::ui::Multitouch::get_maxTouchPoints();
    stagekit::ui::Multitouch::set_inputMode(stagekit::ui::MultitouchInputMode::TOUCH_POINT);
    _stage.attach();
    _stage.add(TouchEvent::TOUCH_BEGIN, Listener(this, &OrbTouchManager::handleTouchBegin));
    _stage.add(TouchEvent::TOUCH_END, Listener(this, &OrbTouchManager::handleTouchEnd));
    _stage.add(TouchEvent::TOUCH_MOVE, Listener(this, &OrbTouchManager::handleTouchMove));
}

std::shared_ptr<OrbTouch> OrbTouchManager::cached(int pointID) const {
    auto it = _touchesCache.find(pointID);
    return it == _touchesCache.end() ? nullptr : it->second;
}

std::shared_ptr<OrbTouch> OrbTouchManager::getFirst() const { return list.empty() ? nullptr : list.front(); }

std::shared_ptr<OrbTouch> OrbTouchManager::add(const std::shared_ptr<OrbTouch>& touch) {
    // A null touch, or one without input, is handed back unlisted, because it has no id to key the
    // cache.
    if (!touch || !touch->input) return touch;
    list.push_back(touch);
    // A second listed touch with the same id replaces the cache entry, while both stay in list.
    _touchesCache[touch->input->ID] = touch;
    return touch;
}

std::shared_ptr<OrbTouch> OrbTouchManager::recycle(int x, int y, int pointID, double pressure) {
    if (!_inactiveTouches.empty()) {
        // Last in, first out: the most recently retired touch is reused.
        auto touch = _inactiveTouches.back();
        _inactiveTouches.pop_back();
        touch->recycle(x, y, pointID, pressure);
        return add(touch);
    }
    return add(OrbTouch::make(x, y, pointID, pressure));
}

void OrbTouchManager::handleTouchBegin(stagekit::events::Event& event) {
    auto* e = dynamic_cast<TouchEvent*>(&event);
    if (!e) return;
    const int x = runtime::toInt(e->stageX);
    const int y = runtime::toInt(e->stageY);
    auto touch = cached(e->touchPointID);
    // A begin for an id that is still cached, such as a finger that comes down again before update
    // retires it, reuses that touch instead of making a second one.
    if (touch) {
        touch->setXY(x, y);
        touch->pressure = e->pressure;
    } else {
        touch = recycle(x, y, e->touchPointID, e->pressure);
    }
    // The next update sees the new status and then records the press position and tick.
    if (touch->input) touch->input->press();
}

void OrbTouchManager::handleTouchMove(stagekit::events::Event& event) {
    auto* e = dynamic_cast<TouchEvent*>(&event);
    if (!e) return;
    // Moves for ids that are not cached are ignored.
    if (auto touch = cached(e->touchPointID)) {
        touch->setXY(runtime::toInt(e->stageX), runtime::toInt(e->stageY));
        touch->pressure = e->pressure;
    }
}

void OrbTouchManager::handleTouchEnd(stagekit::events::Event& event) {
    auto* e = dynamic_cast<TouchEvent*>(&event);
    if (!e) return;
    if (auto touch = cached(e->touchPointID))
        if (touch->input) touch->input->releaseFromEvent();
}

void OrbTouchManager::update() {
    // Walks from the back, so erasing index i does not shift entries that have not been visited
    // yet.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        auto touch = list[static_cast<std::size_t>(i)];
        // A touch already at RELEASED is retired without another update.
        if (touch->input && touch->input->current == OrbInputStatus::RELEASED) {
            touch->input->reset();
            _touchesCache.erase(touch->input->ID);
            list.erase(list.begin() + i);
            _inactiveTouches.push_back(touch);
        } else {
            touch->update();
        }
    }
}

void OrbTouchManager::reset() {
    // The cache is emptied first, and list is cleared only after the loop, so every touch reaches
    // the pool once.
    _touchesCache.clear();
    for (const auto& touch : list) {
        if (touch->input) touch->input->reset();
        _inactiveTouches.push_back(touch);
    }
    list.clear();
}

void OrbTouchManager::destroy() {
    _stage.removeAll();
    util::OrbDestroyUtil::destroyArray(list);
    // Pooled touches are destroyed too, not only the active ones.
    util::OrbDestroyUtil::destroyArray(_inactiveTouches);
    _touchesCache.clear();
}

}  // namespace orb::input::touch
