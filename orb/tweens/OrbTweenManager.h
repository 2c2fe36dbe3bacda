#pragma once
// Holds tweens and advances every active one once per game step, then ends
// the runs that finished in that step. The global manager is a plugin of the
// frame loop; every manager drops all its tweens before a state switch.
#include <memory>
#include <vector>

#include "orb/OrbBasic.h"
#include "orb/OrbClass.h"
#include "orb/tweens/OrbTween.h"

namespace orb::tweens {

class OrbTweenManager : public OrbBasic {
    ORB_CLASS(OrbTweenManager, OrbBasic)

    void construct();
    // A manager that goes away without destroy() still leaves the signal.
    ~OrbTweenManager() override;

    void update(double elapsed) override;
    // Appends the tween (twice added, twice updated); with start, starts it.
    std::shared_ptr<OrbTween> add(const std::shared_ptr<OrbTween>& tween, bool start = false);
    // Deactivates the tween, destroys it when asked, and moves the last tween
    // into its slot.
    std::shared_ptr<OrbTween> remove(const std::shared_ptr<OrbTween>& tween, bool destroy = true);
    // Deactivates and destroys every tween and empties the list.
    void clear();
    // A started field tween of this manager.
    std::shared_ptr<misc::VarTween> tween(const runtime::Dynamic& object, const runtime::Dynamic& values,
                                          double duration = 1, OrbTweenOptionsRef options = nullptr);
    // Leaves the tweens as they are.
    void destroy() override;

    std::vector<std::shared_ptr<OrbTween>> _tweens;
};

}  // namespace orb::tweens
