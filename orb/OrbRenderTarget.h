#pragma once
// Where and how a camera's picture is drawn: the one place that knows the
// render method. A camera owns one target, made for the method the game runs
// under when the camera is made, and the target holds that method's state:
//
//   OrbBlitTarget  draws every call at once into its pixel surface
//                  (`buffer`), from the pixels each sprite paints of itself.
//   OrbTileTarget  collects textured quads and triangles in its draw stack
//                  and turns them into vector drawing on its `canvas` when
//                  the frame is finished.
//
// A target reads the camera's view (size, scale, margins, colours) through
// the camera's public members; the camera offers the target's surfaces
// under its own names (camera.buffer(), camera.canvas(), camera.screen()).
//
// A drawable works out its matrix once, from its frame's pixels to the view,
// and hands it over with its colour transform, blend, smoothing and shader
// in one OrbDrawStates: drawPixels for any matrix, copyPixels for an
// untransformed copy at a point. The game's frame runs, for each camera it
// draws, the camera's checkResize and clearDrawStack (each empty under the
// other method), beginFrame (the background), the draws, the camera's render
// (what was collected), the camera's effects and endFrame.
//
// Code that has no camera at hand (a sprite being built or repainted, a
// frame's matrices, a bar's images) reads OrbRenderTarget::steps(): whether
// painted pixels are drawn, and the kind of target a camera gets. Each
// target's file holds its method's steps, and nothing else reads OrbG's
// render flags.
#include <memory>

#include "orb/OrbDrawStates.h"
#include "orb/OrbG.h"
#include "stagekit/display/BlendMode.h"

namespace stagekit::display {
class BitmapData;
class DisplayObject;
class Graphics;
class Sprite;
}  // namespace stagekit::display
namespace stagekit::geom {
class ColorTransform;
class Point;
class Rectangle;
}  // namespace stagekit::geom

namespace orb {

class OrbCamera;
class OrbSprite;
class OrbRenderSteps;
namespace math {
class OrbMatrix;
}
namespace graphics {
class OrbGraphic;
}
namespace graphics::frames {
class OrbFrame;
}
namespace graphics::tile {
class OrbDrawQuadsItem;
class OrbGraphicsShader;
}  // namespace graphics::tile

class OrbRenderTarget {
public:
    using FrameRef = std::shared_ptr<graphics::frames::OrbFrame>;
    using BitmapRef = std::shared_ptr<stagekit::display::BitmapData>;
    using ShaderRef = std::shared_ptr<graphics::tile::OrbGraphicsShader>;
    using QuadsRef = std::shared_ptr<graphics::tile::OrbDrawQuadsItem>;

    // The target of the game's render method for the camera (the tile target
    // unless the blit method is on).
    static std::unique_ptr<OrbRenderTarget> make(OrbCamera& camera);

    // The steps of the game's render method (the tile method's unless the
    // blit method is on), for code with no camera at hand.
    static const OrbRenderSteps& steps() { return OrbG::renderBlit ? *blitSteps : *tileSteps; }

    virtual ~OrbRenderTarget() = default;
    OrbRenderTarget(const OrbRenderTarget&) = delete;
    OrbRenderTarget& operator=(const OrbRenderTarget&) = delete;

    // --- the camera's display nodes ------------------------------------------
    // Makes the nodes that show the picture and puts them under the camera's
    // clipping node; release() takes them out of it and lets them go.
    virtual void build(stagekit::display::Sprite& clip) = 0;
    virtual void release(const std::shared_ptr<stagekit::display::Sprite>& clip) = 0;
    // The node the camera's colour tints.
    virtual stagekit::display::DisplayObject* pictureNode() const = 0;
    // The camera's scale changed (its fields already hold the new one).
    virtual void scaled() = 0;
    // Places the picture node inside the clipping node.
    virtual void placeNodes() = 0;
    // Brings the pixel surfaces to the camera's size before a frame.
    virtual void checkResize() = 0;

    // --- one frame -------------------------------------------------------------
    // Starts the camera's frame, after checkResize and clearDrawStack: the
    // previous picture goes, the background colour (0xAARRGGBB) is laid.
    virtual void beginFrame() = 0;
    // Draws what the frame's calls collected (after every object has drawn).
    virtual void render() = 0;
    // Ends the frame, after the camera's effects.
    virtual void endFrame() = 0;

    // --- what drawables hand over ----------------------------------------------
    virtual void drawPixels(const FrameRef& frame, const BitmapRef& pixels, const OrbDrawStates& states) = 0;
    // Untransformed at a point: the record's matrix is not read.
    virtual void copyPixels(const FrameRef& frame, const BitmapRef& pixels,
                            const stagekit::geom::Rectangle* sourceRect,
                            const stagekit::geom::Point& destPoint, const OrbDrawStates& states) = 0;
    // Paints the view with a colour. Blit: the 0xAARRGGBB colour into the
    // pixel surface, blended or replacing. Tile: 0xRRGGBB at the opacity
    // fxAlpha into the graphics target (the canvas when none is given).
    virtual void fill(int color, bool blendAlpha, double fxAlpha,
                      std::shared_ptr<stagekit::display::Graphics> graphics) = 0;
    // Paints an effect (flash or fade) of the colour 0xRRGGBB over the
    // picture at the opacity (0 to 255, fractions kept).
    virtual void fillEffect(int rgb, double opacity) = 0;

    // --- the draw stack (tile method; the blit method keeps none) ---------------
    // The quad batch a draw with these states joins: the newest one when it
    // is the stack's last item and matches in every setting, else a new one.
    // Null under the blit method.
    virtual const QuadsRef& startQuadBatch(const std::shared_ptr<graphics::OrbGraphic>& graphic,
                                           const OrbDrawStates& states) = 0;
    // Parks every item of this frame on the free lists.
    virtual void clearDrawStack() = 0;

    // --- what the method draws on (null where the other method runs) ------------
    // Tile method: the sprite whose graphics the batches are drawn into.
    virtual const std::shared_ptr<stagekit::display::Sprite>& canvas() const;
    // Blit method: the pixel surface, and a sprite whose pixels it is.
    virtual const BitmapRef& buffer() const;
    virtual const std::shared_ptr<OrbSprite>& screen() const;

    // Whether this target draws the pixels sprites paint of themselves: a
    // frame then adds nothing to a drawable's matrix, and a sprite that needs
    // no transform is copied rather than drawn.
    const bool drawsPaintedPixels;

protected:
    OrbRenderTarget(OrbCamera& camera_, bool paints) : drawsPaintedPixels(paints), camera(camera_) {}

    // Read and written only through what the camera offers.
    OrbCamera& camera;

private:
    // Each defined in its target's file.
    static const OrbRenderSteps* const blitSteps;
    static const OrbRenderSteps* const tileSteps;
};

// What differs between the render methods for code that has no camera at
// hand: the target a camera is given, and whether painted pixels are drawn.
// Everything else that differs is plain code that reads drawsPaintedPixels
// where it runs (a sprite keeps and repaints its painted pixels, a frame
// works out its quad matrix, a bar keeps its images, a substate paints its
// background, the debugger marks the main camera).
class OrbRenderSteps {
public:
    virtual ~OrbRenderSteps() = default;

    // The target a camera draws through: the one class each method has.
    virtual std::unique_ptr<OrbRenderTarget> makeTarget(OrbCamera& camera) const = 0;

    // Runs paint, the repaint of a dirty frame, when this method paints
    // frames now: always for painted pixels, only when asked to run on the
    // CPU (runOnCpp) for quads.
    template <class Paint>
    void paintFrame(bool runOnCpp, Paint&& paint) const {
        if (runOnCpp || drawsPaintedPixels) paint();
    }

    // Whether this method draws the pixels sprites paint of themselves: they
    // already hold a frame's turn and flips, so a frame adds nothing to a
    // drawable's matrix (OrbFrame::prepareMatrix gives the identity), and
    // sprites keep their frame painted at all times.
    const bool drawsPaintedPixels;

protected:
    explicit constexpr OrbRenderSteps(bool paints) : drawsPaintedPixels(paints) {}
};

}  // namespace orb
