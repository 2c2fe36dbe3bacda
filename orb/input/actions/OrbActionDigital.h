#pragma once
// An on/off action: triggered while any of its bindings is in its trigger
// state. The callback, when set, runs after every check() that answers true,
// the ones answered from the frame's cache included.
#include <memory>
#include <optional>
#include <string>

#include "orb/OrbClass.h"
#include "orb/input/actions/OrbAction.h"
#include "runtime/Func.h"

namespace orb::input::actions {

class OrbActionInputDigital;

class OrbActionDigital : public OrbAction {
    ORB_CLASS(OrbActionDigital, OrbAction)

    using Callback = runtime::Func<void(std::shared_ptr<OrbActionDigital>)>;

    // An absent name is the empty text.
    void construct(const std::optional<std::string>& name = std::nullopt, Callback callback = nullptr);

    bool check() override;
    void destroy() override;

    // Any digital binding, the game's own included.
    std::shared_ptr<OrbActionDigital> add(const std::shared_ptr<OrbActionInputDigital>& input);
    std::shared_ptr<OrbActionDigital> addKey(int key, int trigger);
    // -1 the left, -2 the middle, -3 the right button.
    std::shared_ptr<OrbActionDigital> addMouse(int buttonID, int trigger);
    std::shared_ptr<OrbActionDigital> addGamepad(int inputID, int trigger,
                                                 int gamepadID = DEVICE_ID_FIRST_ACTIVE);

    Callback callback;

private:
    std::shared_ptr<OrbActionDigital> self();
};

}  // namespace orb::input::actions
