#pragma once
// Calls per-object mouse callbacks for the objects registered with it: over,
// out, move, down, up, click, double click and wheel. It runs as a plugin,
// once per step after the mouse and the touches were updated. The order of
// registration is the priority order: the first registration under the
// pointer wins unless its mouseChildren lets later ones take part.
//
// A click is a left press and a left release over the same object (it need
// not stay there in between); a double click is two clicks on consecutive
// left releases at most maxDoubleClickDelay milliseconds apart. Every
// registration is dropped before each state switch.
#include <memory>
#include <vector>

#include "orb/OrbBasic.h"
#include "orb/OrbClass.h"
#include "orb/input/OrbPointer.h"
#include "orb/input/mouse/OrbMouseEvent.h"
#include "orb/math/OrbPoint.h"

namespace orb::input::mouse {

class OrbMouseButton;

class OrbMouseEventManager : public OrbBasic {
    ORB_CLASS(OrbMouseEventManager, OrbBasic)

    using Registration = std::shared_ptr<OrbMouseEvent>;
    using List = std::vector<Registration>;
    using Callback = OrbMouseEvent::Callback;

    void construct();
    ~OrbMouseEventManager() override;

    // Registers an object (at the end of the priority order). An object
    // registered already keeps its place and takes the new callbacks and
    // flags. Returns the registration.
    Registration add(const std::shared_ptr<OrbObject>& object, Callback onMouseDown = nullptr,
                     Callback onMouseUp = nullptr, Callback onMouseOver = nullptr,
                     Callback onMouseOut = nullptr, bool mouseChildren = false, bool mouseEnabled = true,
                     bool pixelPerfect = false, std::shared_ptr<std::vector<int>> mouseButtons = nullptr);
    // Takes the object's registration out of every list and destroys it;
    // false when the object is not registered.
    bool remove(const std::shared_ptr<OrbObject>& object);
    // The callbacks that add does not take; nothing happens for an object
    // that is not registered.
    void setMouseClickCallback(const std::shared_ptr<OrbObject>& object, Callback callback);
    void setMouseDoubleClickCallback(const std::shared_ptr<OrbObject>& object, Callback callback);
    void setMouseMoveCallback(const std::shared_ptr<OrbObject>& object, Callback callback);
    void setMouseWheelCallback(const std::shared_ptr<OrbObject>& object, Callback callback);

    // The first registration of the object in the list (the registry when
    // null); null when there is none.
    Registration get(const std::shared_ptr<OrbObject>& object, const List* list = nullptr) const;
    // Destroys every registration and empties the working lists.
    void removeAll();
    void clearRegistry();
    // Whether the mouse or a listed touch is over the registration's object
    // on one of its cameras.
    bool checkOverlap(const Registration& event);
    void update(double elapsed) override;
    void destroy() override;

    List _list;
    List _overList;
    List _downList;
    List _clickList;
    // Ticks at the last left-button release.
    int mouseClickedTime = -1;
    std::shared_ptr<math::OrbPoint> _point;
    int maxDoubleClickDelay = 500;

private:
    // The steps of update, in the order it takes them.
    List underPointer();
    void callOut(const List& current);
    void callOver(const List& current);
    void callEach(const List& current, Callback OrbMouseEvent::*callback);
    void callForButtons(const List& current, Callback OrbMouseEvent::*callback,
                        bool (OrbMouseButton::*changed)() const);
    void takeClickCandidates(const List& current);
    void callClicks(const List& current, const std::shared_ptr<OrbMouseButton>& left);
    bool overlapAt(const Registration& event, const std::shared_ptr<OrbCamera>& camera, OrbPointer& pointer);
    bool _destroyed = false;
    bool _subscribed = false;
};

}  // namespace orb::input::mouse
