#pragma once
// A gamepad as an ordered list of controls read at poll time.
//
// Controls 0-3 are the left and right sticks (x, y; y positive down), 4 and 5
// the left and right triggers, 6-20 the buttons A, B, X, Y, back, guide,
// start, left stick, right stick, left shoulder, right shoulder and the d-pad
// up, down, left, right. Further buttons are appended on their first press.
#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "stagekit/ui/GameInputControl.h"

namespace stagekit::ui {

class GameInputDevice : public runtime::Object {
public:
    static constexpr int STANDARD_CONTROLS = 21;

    GameInputDevice(std::string deviceName, std::string deviceId);

    std::string name;
    std::string id;
    bool enabled = false;

    int get_numControls() const { return static_cast<int>(controls_.size()); }
    // The control at an index, or null when out of range.
    std::shared_ptr<GameInputControl> getControlAt(int i) const;

    // Sets a control from the back end's numbering (0-5 axes, 6 + button
    // index). A button beyond the standard ones gets a control of its own,
    // appended when it is first pressed; until then its changes are ignored.
    void setRawControl(int raw, double value);

private:
    std::vector<std::shared_ptr<GameInputControl>> controls_;
    std::vector<int> extraRaw_;  // raw numbers of the appended controls, in order
};

}  // namespace stagekit::ui
