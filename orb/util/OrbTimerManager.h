#pragma once
// Holds the running timers and advances them once per game step (it is a
// plugin of the frame loop). It forgets all timers before every state switch.
#include <memory>
#include <vector>

#include "orb/OrbBasic.h"
#include "orb/OrbClass.h"

namespace orb::util {

class OrbTimer;

class OrbTimerManager : public OrbBasic {
    ORB_CLASS(OrbTimerManager, OrbBasic)

    void construct();
    // A manager that goes away without destroy() still leaves the signal.
    ~OrbTimerManager() override;

    void add(const std::shared_ptr<OrbTimer>& timer);
    void remove(const std::shared_ptr<OrbTimer>& timer);
    // Drops every timer; each dropped timer is stopped and can be started again.
    void clear();
    void update(double elapsed) override;
    void destroy() override;

    std::vector<std::shared_ptr<OrbTimer>> _timers;
};

}  // namespace orb::util
