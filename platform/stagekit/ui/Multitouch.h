#pragma once
// The machine's multitouch facts: how many touch points it reports at once,
// and how touches are to be delivered (as raw touch points, the only mode the
// stage produces).
namespace stagekit::ui {

enum class MultitouchInputMode { NONE = 0, GESTURE = 1, TOUCH_POINT = 2 };

class Multitouch {
public:
    // Touch points the machine reports at once: 0 without a touch device.
    // The platform does not report a device's limit, so a machine with a
    // touch device counts as 10 (what common touch screens track).
    static int get_maxTouchPoints();
    static bool get_supportsTouchEvents() { return get_maxTouchPoints() > 0; }
    static MultitouchInputMode get_inputMode() { return inputMode_; }
    static MultitouchInputMode set_inputMode(MultitouchInputMode mode) { return inputMode_ = mode; }

private:
    static inline MultitouchInputMode inputMode_ = MultitouchInputMode::TOUCH_POINT;
};

}  // namespace stagekit::ui
