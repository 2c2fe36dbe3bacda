#pragma once
// Application-wide display helpers.
#include <memory>

namespace stagekit::display {
class MovieClip;
}

namespace stagekit::utils {

class Lib {
public:
    // Milliseconds since the application started (32-bit, monotonic);
    // follows runtime::Clock, so tests can drive it with Clock::Manual.
    static int getTimer();
    // The root object of the current stage (null without a stage).
    static std::shared_ptr<display::MovieClip> get_current();
};

}  // namespace stagekit::utils
