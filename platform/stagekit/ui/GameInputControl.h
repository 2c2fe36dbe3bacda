#pragma once
// One control of a game-input device: a stick axis (-1..1), a trigger
// (0 at rest, 1 fully pressed) or a button (0 or 1).
#include <string>

#include "runtime/Object.h"

namespace stagekit::ui {

class GameInputDevice;

class GameInputControl : public runtime::Object {
public:
    GameInputControl(GameInputDevice* owner, std::string controlId, double min, double max)
        : device(owner), id(std::move(controlId)), minValue(min), maxValue(max) {}

    GameInputDevice* device;  // the owning device (not owned)
    std::string id;
    double minValue;
    double maxValue;
    double value = 0;
};

}  // namespace stagekit::ui
