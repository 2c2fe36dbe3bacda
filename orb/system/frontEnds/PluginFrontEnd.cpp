/*
 * Registers the engine plugins. construct makes a new global timer manager, tween manager and
 * mouse event manager, stores each in its class's global pointer and adds it. The add guard uses
 * hasClassOf to keep only one plugin per unqualified class name.
 */
#include "orb/system/frontEnds/PluginFrontEnd.h"

#include "orb/input/mouse/OrbMouseEvent.h"
#include "orb/input/mouse/OrbMouseEventManager.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/util/OrbStringUtil.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"

namespace orb::system::frontEnds {

void PluginFrontEnd::construct() {
    // The list is cleared first because a plugin left from an earlier construct with the same
    // class name would make add refuse the new manager. The global pointer would then name an
    // unregistered object.
    list.clear();
    util::OrbTimer::globalManager = util::OrbTimerManager::make();
    add(util::OrbTimer::globalManager);
    tweens::OrbTween::globalManager = tweens::OrbTweenManager::make();
    add(tweens::OrbTween::globalManager);
    input::mouse::OrbMouseEvent::globalManager = input::mouse::OrbMouseEventManager::make();
    add(input::mouse::OrbMouseEvent::globalManager);
}

bool PluginFrontEnd::hasClassOf(const OrbBasic& plugin) const {
    // The true argument drops the namespace, so two classes with the same name in different
    // namespaces count as one.
    const std::string name = util::OrbStringUtil::getClassName(&plugin, true);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (util::OrbStringUtil::getClassName(list[i].get(), true) == name) return true;
    return false;
}

}  // namespace orb::system::frontEnds
