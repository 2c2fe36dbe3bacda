#pragma once
// A named group of actions that the action manager updates together while
// the set is active for at least one kind of device: the digital actions in
// the order added, then the analog ones.
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/input/actions/OrbActionAnalog.h"
#include "orb/input/actions/OrbActionDigital.h"
#include "orb/util/IOrbDestroyable.h"

namespace orb::input::actions {

class OrbActionSet : public util::IOrbDestroyable {
    ORB_CLASS(OrbActionSet, void)

    using DigitalList = std::vector<std::shared_ptr<OrbActionDigital>>;
    using AnalogList = std::vector<std::shared_ptr<OrbActionAnalog>>;

    // A null list is a new empty one.
    void construct(const std::string& name = "", std::shared_ptr<DigitalList> digitalActions = nullptr,
                   std::shared_ptr<AnalogList> analogActions = nullptr);

    // Appends the action to the list of its kind; false when it is already
    // there or is neither kind.
    bool add(const std::shared_ptr<OrbAction>& action);
    void update();
    // Destroys every action and drops both lists.
    void destroy() override;

    std::string name;
    std::shared_ptr<DigitalList> digitalActions;
    std::shared_ptr<AnalogList> analogActions;
    // Recomputed by the manager's register.
    bool active = true;
};

}  // namespace orb::input::actions
