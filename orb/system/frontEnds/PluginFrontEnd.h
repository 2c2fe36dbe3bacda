#pragma once
// The plugins: engine objects that live outside every state, across state
// switches, and are updated and drawn every frame by the frame loop. One per
// class (compared by the class name without its namespace); never removed.
#include <memory>
#include <vector>

#include "orb/OrbBasic.h"
#include "orb/OrbClass.h"

namespace orb::system::frontEnds {

class PluginFrontEnd {
    ORB_CLASS(PluginFrontEnd, void)

    // Creates the global timer manager, the global tween manager and the
    // mouse event manager and registers them, in this order.
    void construct();

    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& plugin) {
        if (!plugin) return plugin;
        if (hasClassOf(*plugin)) return plugin;
        list.push_back(plugin);
        return plugin;
    }

    std::vector<std::shared_ptr<OrbBasic>> list;

private:
    bool hasClassOf(const OrbBasic& plugin) const;
};

}  // namespace orb::system::frontEnds
