#pragma once
// A named control of the game (move, shoot, confirm) that answers once per
// frame whether any of its bindings is in the state its trigger asks for.
//
// check() evaluates the bindings at most once per frame, keyed on the game's
// ticks: a second call in the same frame (a second update step of a frame
// that catches up, or an explicit check after the action set's update)
// answers from that frame's result without touching any binding, and gives
// back the x, y that the frame's evaluation found. The bindings are walked
// from the last added to the first, so the values of an analog action come
// from the most recently added binding that fired; bindings marked destroyed
// are dropped on the way. While the ticks read 0 and nothing was evaluated
// yet, the action reports false.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/input/actions/OrbActionInput.h"
#include "orb/input/actions/OrbInputType.h"
#include "orb/util/IOrbDestroyable.h"

namespace orb::input::actions {

class OrbAction : public util::IOrbDestroyable, public std::enable_shared_from_this<OrbAction> {
    ORB_CLASS(OrbAction, void)

    using Inputs = std::vector<std::shared_ptr<OrbActionInput>>;

    void construct(OrbInputType type, const std::string& name);

    virtual bool check();
    // check() with its result dropped; action sets call it once per step.
    virtual void update();
    // Destroys every binding and drops the list; name, type and values stay.
    void destroy() override;

    // Appends the binding unless it is already listed (or null); a
    // destroyed action gets a new list.
    std::shared_ptr<OrbAction> addGenericInput(const std::shared_ptr<OrbActionInput>& input);
    bool checkExists(const std::shared_ptr<OrbActionInput>& input) const;

    OrbInputType type = OrbInputType::DIGITAL;
    std::string name;
    // The result of the latest check().
    bool triggered = false;
    // The bindings in the order they were added; null after destroy().
    std::shared_ptr<Inputs> inputs;
    // The values handed over by the analog binding that fired.
    std::optional<double> _x;
    std::optional<double> _y;
    // The ticks of the latest full evaluation, and what it found.
    int _timestamp = 0;
    bool _checked = false;
    std::optional<double> _checkedX;
    std::optional<double> _checkedY;

protected:
    // The game's ticks now; 0 without a game.
    static int currentTicks();
};

}  // namespace orb::input::actions
