#pragma once
// A viewport: a rectangle of the game screen that shows the world from a
// scroll position at a zoom factor, over a background colour, tinted by a
// colour. It owns the display nodes that put its picture in the window and
// runs the flash, fade and shake effects.
//
// How the picture is drawn is the camera's render target (`renderTarget`,
// made for the game's render method), which holds that method's state: the
// tile target collects draws in its draw stack and turns them into vector
// drawing on its `canvas` once per frame; the blit target draws straight
// into its pixel surface `buffer`, which a bitmap node shows. The camera
// hands every draw and fill to it and offers the target's surfaces and
// steps under its own names: buffer(), screen(), canvas(), startQuadBatch,
// and checkResize, clearDrawStack and render, which the game's frame calls
// on every camera it draws (besides the target's own beginFrame and
// endFrame). A target reads the camera only through its public members.
#include <memory>
#include <optional>

#include "orb/OrbBasic.h"
#include "orb/OrbCameraFollowStyle.h"
#include "orb/OrbClass.h"
#include "orb/OrbDrawStates.h"
#include "orb/OrbRenderTarget.h"
#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"
#include "runtime/Func.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/BlendMode.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/geom/ColorTransform.h"
#include "stagekit/geom/Point.h"

namespace orb {

class OrbSprite;

class OrbGame;
class OrbObject;
namespace graphics {
class OrbGraphic;
namespace frames {
class OrbFrame;
}
namespace tile {
class OrbDrawQuadsItem;
class OrbGraphicsShader;
}  // namespace tile
}  // namespace graphics

class OrbCamera : public OrbBasic {
    ORB_CLASS(OrbCamera, OrbBasic)

    // 0 (or less) for a size means the game size; 0 for the zoom means defaultZoom.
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
    // The window was resized: the scale mode has new factors.
    void onResize();
    // Blit method: brings the pixel surfaces to the view size; the game's
    // frame calls it before each frame's drawing. Nothing under the tile
    // method.
    void checkResize() { renderTarget->checkResize(); }

    void updateFlashOffset();
    void updateFlashSpritePosition();
    void updateScrollRect();
    void updateInternalSpritePositions();

    // Effects.
    void updateFlash(double elapsed);
    void updateFade(double elapsed);
    void completeFade();
    void updateShake(double elapsed);
    // Paints the flash, then the fade, over the frame's picture.
    void drawFX();
    // Paints the view with a colour: under the tile method at an opacity into
    // a graphics target (the canvas by default); under the blit method into
    // the buffer, blended or replacing.
    void fill(int color, bool blendAlpha = true, double fxAlpha = 1.0,
              std::shared_ptr<stagekit::display::Graphics> graphics = nullptr) {
        renderTarget->fill(color, blendAlpha, fxAlpha, std::move(graphics));
    }

    // Following the target (when there is one), then the scroll bounds.
    void updateFollow();
    void updateScroll();

    // Draws a frame (tile method) or a bitmap (blit method) through a matrix
    // from its pixels to the view. Tile method: one quad joins the newest
    // batch when graphic and settings match, else a new batch. Blit method:
    // drawn into the buffer at once; without the blit matrix the view
    // margins are subtracted and the blend mode used. The matrix, colour
    // transform, blend, smoothing and shader come in one record
    // (orb/OrbDrawStates.h), which goes on to the target as it is.
    void drawPixels(const std::shared_ptr<graphics::frames::OrbFrame>& frame,
                    const std::shared_ptr<stagekit::display::BitmapData>& pixels,
                    const OrbDrawStates& states) {
        renderTarget->drawPixels(frame, pixels, states);
    }
    // Draws a frame or a part of a bitmap untransformed at a point. Blit
    // method: without a bitmap the frame paints itself into the buffer. The
    // colour transform, blend, smoothing and shader come in the same record
    // as drawPixels's, its matrix left out (the point places the frame);
    // without one the draw is a plain one.
    void copyPixels(const std::shared_ptr<graphics::frames::OrbFrame>& frame,
                    const std::shared_ptr<stagekit::display::BitmapData>& pixels,
                    const stagekit::geom::Rectangle* sourceRect, const stagekit::geom::Point& destPoint,
                    const OrbDrawStates& states = {}) {
        renderTarget->copyPixels(frame, pixels, sourceRect, destPoint, states);
    }
    // Tile method: the quad batch to add a draw with these states to: the
    // newest one when it is the current item and matches in every setting
    // (the graphic, the transform's two colour tests, blend, smoothing,
    // shader), else a new one from the free list. The states' matrix is not
    // read. Null under the blit method, which batches nothing.
    const std::shared_ptr<graphics::tile::OrbDrawQuadsItem>& startQuadBatch(
        const std::shared_ptr<graphics::OrbGraphic>& graphic, const OrbDrawStates& states) {
        return renderTarget->startQuadBatch(graphic, states);
    }
    // Tile method: resets every item of this frame and parks it on its free
    // list; the oldest item ends on top, so the next frame reuses items in
    // order. The game's frame calls it at the start of each frame's drawing.
    // Nothing under the blit method.
    void clearDrawStack() { renderTarget->clearDrawStack(); }
    // Tile method: each item of the stack, in drawing order, draws into the
    // canvas; the game's frame calls it once the plugins and the state have
    // drawn. Nothing under the blit method.
    void render() { renderTarget->render(); }

    // The surfaces the render target draws on, null where the other method
    // runs. Tile method: the sprite the batches are drawn into. Blit method:
    // the pixel surface of the view's size, and a sprite whose pixels it is
    // (origin (0, 0)).
    const std::shared_ptr<stagekit::display::Sprite>& canvas() const { return renderTarget->canvas(); }
    const std::shared_ptr<stagekit::display::BitmapData>& buffer() const { return renderTarget->buffer(); }
    const std::shared_ptr<OrbSprite>& screen() const { return renderTarget->screen(); }

    // Puts the camera's display node into the game's display list, directly
    // below the game's input container; detach() takes it out.
    void attachTo(OrbGame* game);
    void detach();

    static double defaultZoom;
    // What objects without a camera list of their own draw to is
    // OrbBasic::_defaultCameras, reached as OrbCamera::_defaultCameras too.

    double x = 0;
    double y = 0;
    double scaleX = 0;
    double scaleY = 0;
    double totalScaleX = 0;
    double totalScaleY = 0;
    std::optional<OrbCameraFollowStyle> style;
    std::shared_ptr<OrbObject> target;
    std::shared_ptr<math::OrbPoint> targetOffset;
    double followLerp = 1;
    std::shared_ptr<math::OrbRect> deadzone;
    std::optional<double> minScrollX, maxScrollX, minScrollY, maxScrollY;
    std::shared_ptr<math::OrbPoint> scroll;
    // Draws the camera's picture under the game's render method; lives as
    // long as the camera.
    std::unique_ptr<OrbRenderTarget> renderTarget;
    int bgColor = 0;
    bool useBgAlphaBlending = false;
    std::shared_ptr<stagekit::display::Sprite> flashSprite;
    bool pixelPerfectRender = false;
    int width = 0;
    int height = 0;
    double zoom = 0;
    double viewMarginX = 0;
    double viewMarginY = 0;
    int color = static_cast<int>(0xFFFFFFFFu);
    bool antialiasing = false;
    std::shared_ptr<math::OrbPoint> followLead;
    bool filtersEnabled = true;
    std::shared_ptr<math::OrbPoint> _flashOffset;
    // The effects: writing a colour, a duration and an opacity (or a shake's
    // intensity and axes) starts one, update() advances it, drawFX paints it.
    int _fxFlashColor = 0;
    double _fxFlashDuration = 0;
    runtime::Func<void()> _fxFlashComplete;
    double _fxFlashAlpha = 0;
    int _fxFadeColor = 0;
    std::shared_ptr<math::OrbPoint> _lastTargetPosition;
    std::shared_ptr<math::OrbPoint> _scrollTarget;
    double _fxFadeDuration = 0;
    bool _fxFadeIn = false;
    runtime::Func<void()> _fxFadeComplete;
    double _fxFadeAlpha = 0;
    double _fxShakeIntensity = 0;
    double _fxShakeDuration = 0;
    runtime::Func<void()> _fxShakeComplete;
    int _fxShakeAxes = 0x11;
    std::optional<stagekit::display::DisplayObject::FilterList> _filters;
    double initialZoom = 1;
    std::shared_ptr<stagekit::display::Sprite> _scrollRect;

private:
    // The follow code's scratch point.
    std::shared_ptr<math::OrbPoint> _point;
};

}  // namespace orb
