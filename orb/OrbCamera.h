#pragma once
// A viewport: a rectangle of the game screen that shows the world from a
// scroll position at a zoom factor, over a background colour.
#include <memory>

#include "orb/OrbBasic.h"
#include "orb/math/OrbPoint.h"

namespace orb {

class OrbGame;

class OrbCamera : public OrbBasic {
public:
    // 0 (or less) for a size means the game size; 0 for the zoom means defaultZoom.
    static std::shared_ptr<OrbCamera> create(int x = 0, int y = 0, int width = 0, int height = 0, double zoom = 0);
    void construct(int x = 0, int y = 0, int width = 0, int height = 0, double zoom = 0);

    void destroy() override;
    void update(double elapsed) override;
    bool set_visible(bool value) override;

    double set_x(double value);
    double set_y(double value);
    int set_width(int value);
    int set_height(int value);
    double set_zoom(double value);
    int set_color(int value);
    void setScale(double x, double y);
    void onResize();
    // Blit method: brings the pixel surfaces to the view size before drawing.
    void checkResize();

    // Paints the view with a colour (at an opacity, blended or replacing).
    void fill(int color, bool blendAlpha = true, double fxAlpha = 1.0);
    // Draws the screen effects over the frame's picture.
    void drawFX();
    // Empties the frame's draw stack.
    void clearDrawStack();
    // Turns the frame's draw stack into drawing on the canvas.
    void render();

    // Puts the camera's display node into the game's display list (below the
    // game's input container) and takes it out again.
    void attachTo(OrbGame* game);
    void detach();

    static double defaultZoom;
    // What objects without a camera list of their own draw to.
    static OrbCameraListRef _defaultCameras;

    double x = 0;
    double y = 0;
    double scaleX = 0;
    double scaleY = 0;
    double totalScaleX = 0;
    double totalScaleY = 0;
    std::shared_ptr<math::OrbPoint> scroll;
    int bgColor = 0;
    bool useBgAlphaBlending = false;
    bool pixelPerfectRender = false;
    int width = 0;
    int height = 0;
    double zoom = 0;
    double viewMarginX = 0;
    double viewMarginY = 0;
    int color = static_cast<int>(0xFFFFFFFFu);
    bool antialiasing = false;
    double initialZoom = 1;
};

}  // namespace orb
