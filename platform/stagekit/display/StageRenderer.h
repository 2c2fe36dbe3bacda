#pragma once
// Draws a stage's display list into its window. The software renderer
// (cairo) is one implementation; a GPU renderer plugs in the same way.
namespace hostkit::app {
class Window;
}

namespace stagekit::display {

class Stage;

class StageRenderer {
public:
    virtual ~StageRenderer() = default;
    // Draws the whole display list; window may be null (headless).
    virtual void render(Stage& stage, hostkit::app::Window* window) = 0;
    // The stage size changed, in pixels.
    virtual void resize(int width, int height) {
        (void)width;
        (void)height;
    }
};

}  // namespace stagekit::display
