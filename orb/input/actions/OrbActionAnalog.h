#pragma once
// An action with a pair of values: triggered while any binding is in its
// trigger state, with x, y taken from the most recently added binding that
// fired (0, 0 when none did). The callback, when set, runs after every
// check() that answers true.
#include <memory>
#include <optional>
#include <string>

#include "orb/OrbClass.h"
#include "orb/input/actions/OrbAction.h"
#include "orb/input/actions/OrbActionInputAnalog.h"
#include "runtime/Func.h"

namespace orb::input::actions {

class OrbActionAnalog : public OrbAction {
    ORB_CLASS(OrbActionAnalog, OrbAction)

    using Callback = runtime::Func<void(std::shared_ptr<OrbActionAnalog>)>;

    // An absent name is the empty text.
    void construct(const std::optional<std::string>& name = std::nullopt, Callback callback = nullptr);

    bool check() override;
    // Clears the values, then checks.
    void update() override;
    void destroy() override;

    double get_x() const { return _x.value_or(0); }
    double get_y() const { return _y.value_or(0); }

    // Any analog binding, the game's own included.
    std::shared_ptr<OrbActionAnalog> add(const std::shared_ptr<OrbActionInputAnalog>& input);
    std::shared_ptr<OrbActionAnalog> addMousePosition(int trigger, int axis = OrbActionInputAnalog::EITHER);
    std::shared_ptr<OrbActionAnalog> addGamepad(int inputID, int trigger,
                                                int axis = OrbActionInputAnalog::EITHER,
                                                int gamepadID = DEVICE_ID_FIRST_ACTIVE);

    Callback callback;

private:
    std::shared_ptr<OrbActionAnalog> self();
};

}  // namespace orb::input::actions
