#pragma once
// Carries the window's input to a stage: keys, pointer, wheel, touches and
// typed text become stage events; gamepads update the GameInput device list.
#include <memory>

#include "hostkit/app/Input.h"

namespace stagekit::display {
class Stage;
}

namespace stagekit::ui {

namespace StageInput {

// Installs this stage as the receiver of the main loop's event pump
// (native/sdl/Input.h) from now on: the newest attached stage receives the
// input.
void attach(const std::shared_ptr<display::Stage>& stage);
// Stops delivery.
void detach();
// Applies one input event to a stage (what attach does for each event;
// tests call it directly).
void apply(display::Stage& stage, const hostkit::app::InputEvent& event);

}  // namespace StageInput
}  // namespace stagekit::ui
