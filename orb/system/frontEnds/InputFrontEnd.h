#pragma once
// The registry of input managers, in the order the frame loop updates them.
// It holds at most one manager per class (compared by the class name without
// its namespace); a refused add returns the caller's manager unregistered.
#include <memory>
#include <typeinfo>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/input/IOrbInputManager.h"

namespace orb::system::frontEnds {

class InputFrontEnd {
    ORB_CLASS(InputFrontEnd, void)

    void construct() {}
    using Manager = std::shared_ptr<input::IOrbInputManager>;

    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& manager) {
        if (!manager) return manager;
        if (hasClassOf(typeid(*manager))) return manager;
        list.push_back(manager);
        return manager;
    }

    // Puts newManager where oldManager is listed; null when it is not listed.
    template <class T>
    std::shared_ptr<T> replace(const std::shared_ptr<T>& oldManager, const std::shared_ptr<T>& newManager) {
        const int i = indexOf(oldManager.get());
        if (i < 0) return nullptr;
        list[static_cast<std::size_t>(i)] = newManager;
        return newManager;
    }

    template <class T>
    bool remove(const std::shared_ptr<T>& manager) {
        const int i = indexOf(manager.get());
        if (i < 0) return false;
        list.erase(list.begin() + i);
        return true;
    }

    // Resets every manager, in list order.
    void reset();
    // Resets every manager when resetOnStateSwitch is on.
    void onStateSwitch();

    std::vector<Manager> list;
    bool resetOnStateSwitch = true;

private:
    bool hasClassOf(const std::type_info& type) const;
    int indexOf(const input::IOrbInputManager* m) const;
};

}  // namespace orb::system::frontEnds
