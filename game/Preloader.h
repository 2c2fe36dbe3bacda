#pragma once
// The game's loading screen: a vertical purple-to-blue gradient over the
// whole stage and the loaded share as a centred white percentage. The
// engine's preloader base decides when it is built, shown and taken down;
// with everything embedded, loading is complete at once and the screen ends
// on its first frame showing 100%.
#include <memory>

#include "orb/system/OrbBasePreloader.h"

namespace stagekit::display {
class Shape;
}
namespace stagekit::text {
class TextField;
}

namespace game {

class Preloader : public orb::system::OrbBasePreloader {
    ORB_CLASS(Preloader, orb::system::OrbBasePreloader)

    static constexpr unsigned TOP_COLOR = 0x7E09DC;
    static constexpr unsigned BOTTOM_COLOR = 0x1C6ED5;

    // No minimum display time.
    void construct();

    void create() override;
    void destroy() override;
    void update(double percent) override;

    // The gradient and the percentage; null before create and after destroy.
    std::shared_ptr<stagekit::display::Shape> background;
    std::shared_ptr<stagekit::text::TextField> progress;
};

}  // namespace game
