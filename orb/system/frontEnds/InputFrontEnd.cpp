/*
 * Fronts the list of input managers. reset calls each manager's reset, onStateSwitch does so only
 * when resetOnStateSwitch is set, and the two lookups find a manager by class name or by identity.
 */
#include "orb/system/frontEnds/InputFrontEnd.h"

#include "orb/util/OrbStringUtil.h"

namespace orb::system::frontEnds {

void InputFrontEnd::reset() {
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto m = list[i];
        m->reset();
    }
}

void InputFrontEnd::onStateSwitch() {
    if (resetOnStateSwitch) reset();
}

bool InputFrontEnd::hasClassOf(const std::type_info& type) const {
    const std::string name = util::OrbStringUtil::getClassName(type, true);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& m = list[i];
        // Compares the names from getClassName rather than the type_info objects, so two types
        // that give the same name count as a match.
        if (util::OrbStringUtil::getClassName(typeid(*m), true) == name) return true;
    }
    return false;
}

int InputFrontEnd::indexOf(const input::IOrbInputManager* m) const {
    if (!m) return -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == m) return static_cast<int>(i);
    return -1;
}

}  // namespace orb::system::frontEnds
