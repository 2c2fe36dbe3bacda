#pragma once
// The three statuses of a button. They index the button's per-status arrays
// (label offsets, label alphas, animation names) and the frames of its
// default image; they are not input states (a pressed input is 1, a pressed
// button 2).
namespace orb::ui {

class OrbButtonStatus {
public:
    OrbButtonStatus() = delete;

    static constexpr int NORMAL = 0;
    static constexpr int HIGHLIGHT = 1;
    static constexpr int PRESSED = 2;
};

}  // namespace orb::ui
