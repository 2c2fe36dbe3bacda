#pragma once
namespace stagekit::display {

// Where the stage sits in the window; only TOP_LEFT is supported.
enum class StageAlign {
    BOTTOM = 0,
    BOTTOM_LEFT = 1,
    BOTTOM_RIGHT = 2,
    LEFT = 3,
    RIGHT = 4,
    TOP = 5,
    TOP_LEFT = 6,
    TOP_RIGHT = 7
};

}  // namespace stagekit::display
