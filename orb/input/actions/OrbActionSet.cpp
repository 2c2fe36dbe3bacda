/*
 * add routes an action into the digital or analog list by its type and refuses duplicates. update
 * runs the digital actions, then the analog ones, only while the set is active. destroy passes
 * both lists to the destroy utility and keeps whatever it returns.
 */
#include "orb/input/actions/OrbActionSet.h"

#include <algorithm>

#include "orb/util/OrbDestroyUtil.h"

namespace orb::input::actions {

void OrbActionSet::construct(const std::string& name_, std::shared_ptr<DigitalList> digitalActions_,
                             std::shared_ptr<AnalogList> analogActions_) {
    name = name_;
    // A list passed in is shared, not copied, so actions added later also appear to whoever passed
    // it.
    digitalActions = digitalActions_ ? std::move(digitalActions_) : std::make_shared<DigitalList>();
    analogActions = analogActions_ ? std::move(analogActions_) : std::make_shared<AnalogList>();
    active = true;
}

namespace {
template <class List, class Action>
bool appendOnce(std::shared_ptr<List>& list, const std::shared_ptr<Action>& action) {
    // This null check also catches a failed cast in add: an action whose type says DIGITAL but is
    // not an OrbActionDigital is refused.
    if (!action) return false;
    // A destroyed set takes actions into new lists.
    if (!list) list = std::make_shared<List>();
    // Duplicates are found by pointer, so one action object goes in once, while a separate but
    // equal action is still added.
    if (std::find(list->begin(), list->end(), action) != list->end()) return false;
    list->push_back(action);
    return true;
}
}  // namespace

bool OrbActionSet::add(const std::shared_ptr<OrbAction>& action) {
    if (!action) return false;
    if (action->type == OrbInputType::DIGITAL)
        return appendOnce(digitalActions, std::dynamic_pointer_cast<OrbActionDigital>(action));
    if (action->type == OrbInputType::ANALOG)
        return appendOnce(analogActions, std::dynamic_pointer_cast<OrbActionAnalog>(action));
    return false;
}

void OrbActionSet::update() {
    if (!active) return;
    // An action's callback may change the lists: walk by index, holding each action.
    for (std::size_t i = 0; digitalActions && i < digitalActions->size(); ++i)
        if (auto a = (*digitalActions)[i]) a->update();
    // The analog actions run after every digital one. The size is re-read on each round, so an
    // action appended during the update is also updated in the same pass.
    for (std::size_t i = 0; analogActions && i < analogActions->size(); ++i)
        if (auto a = (*analogActions)[i]) a->update();
}

void OrbActionSet::destroy() {
    digitalActions = util::OrbDestroyUtil::destroyArray(digitalActions);
    analogActions = util::OrbDestroyUtil::destroyArray(analogActions);
}

}  // namespace orb::input::actions
