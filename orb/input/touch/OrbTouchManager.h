#pragma once
// Turns the stage's touch events into OrbTouch objects, one per finger that
// is down or was lifted within the last two steps, in order of first contact,
// and ages them once per step. Touch objects are reused through a pool of
// inactive ones (last in, first out) and found by touch point id.
#include <memory>
#include <unordered_map>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/input/IOrbInputManager.h"
#include "orb/input/OrbStageListeners.h"
#include "orb/input/touch/OrbTouch.h"

namespace orb::input::touch {

class OrbTouchManager : public IOrbInputManager {
    ORB_CLASS(OrbTouchManager, void)

    void construct();

    // Touches that went up two steps ago leave the list for the pool; the
    // others age and record their press position or swipe.
    void update() override;
    // Every active touch goes to the pool at once (no just-released step, no
    // swipe).
    void reset() override;
    void onFocus() override {}
    void onFocusLost() override { reset(); }
    // Destroys every touch and stops listening to the stage.
    void destroy() override;

    // The oldest listed touch, or null.
    std::shared_ptr<OrbTouch> getFirst() const;
    std::shared_ptr<OrbTouch> add(const std::shared_ptr<OrbTouch>& touch);
    // A touch for a new contact, from the pool when it can.
    std::shared_ptr<OrbTouch> recycle(int x, int y, int pointID, double pressure);

    void handleTouchBegin(stagekit::events::Event& event);
    void handleTouchMove(stagekit::events::Event& event);
    void handleTouchEnd(stagekit::events::Event& event);

    // Touch points the platform reports at once (recorded by the constructor).
    static int maxTouchPoints;

    std::vector<std::shared_ptr<OrbTouch>> list;
    std::vector<std::shared_ptr<OrbTouch>> _inactiveTouches;
    std::unordered_map<int, std::shared_ptr<OrbTouch>> _touchesCache;

private:
    std::shared_ptr<OrbTouch> cached(int pointID) const;
    OrbStageListeners _stage;
};

}  // namespace orb::input::touch
