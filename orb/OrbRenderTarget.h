#pragma once
// Where and how a camera's picture is drawn: the one place that knows the
// render method. A camera owns one target, made for the method the game runs
// under when the camera is made:
//
//   OrbBlitTarget  draws every call at once into the camera's pixel surface
//                  (`buffer`), from the pixels each sprite paints of itself.
//   OrbTileTarget  collects textured quads and triangles in the camera's draw
//                  stack and turns them into vector drawing on `canvas` when
//                  the frame is finished.
//
// A drawable works out its matrix once, from its frame's pixels to the view,
// and hands it over with its colour transform, blend, smoothing and shader
// in one OrbDrawStates: drawPixels for any matrix, copyPixels for an
// untransformed copy at a point. A frame runs beginFrame
// (background), the draws, render (what was collected), the camera's effects
// and endFrame.
//
// Code that has no camera at hand (a sprite being built or repainted, a
// frame's matrices, a bar's images) runs the steps of the game's method,
// got from OrbRenderTarget::steps(): each target's file holds its method's
// steps, and nothing else reads OrbG's render flags.
#include <functional>
#include <memory>
#include <vector>

#include "orb/OrbDrawStates.h"
#include "orb/OrbG.h"
#include "stagekit/display/BlendMode.h"

namespace stagekit::display {
class BitmapData;
class DisplayObject;
class Graphics;
}  // namespace stagekit::display
namespace stagekit::geom {
class ColorTransform;
class Point;
class Rectangle;
}  // namespace stagekit::geom

namespace orb {

class OrbCamera;
class OrbSprite;
class OrbSubState;
class OrbRenderSteps;
namespace math {
class OrbMatrix;
}
namespace graphics::frames {
class OrbFrame;
}
namespace graphics::tile {
class OrbGraphicsShader;
}
namespace graphics::tile {
class OrbDrawTrianglesItem;
}
namespace system {
class OrbBGSprite;
}
namespace ui {
class OrbBarImages;
}

class OrbRenderTarget {
public:
    using FrameRef = std::shared_ptr<graphics::frames::OrbFrame>;
    using BitmapRef = std::shared_ptr<stagekit::display::BitmapData>;
    using ShaderRef = std::shared_ptr<graphics::tile::OrbGraphicsShader>;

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
    // scroll rectangle; release() takes them out and lets them go.
    virtual void build() = 0;
    virtual void release() = 0;
    // The node the camera's colour tints.
    virtual stagekit::display::DisplayObject* pictureNode() const = 0;
    // The camera's scale changed (its fields already hold the new one).
    virtual void scaled() = 0;
    // Places the picture node inside the scroll rectangle.
    virtual void placeNodes() = 0;
    // Brings the pixel surfaces to the camera's size before a frame.
    virtual void checkResize() = 0;

    // --- one frame -------------------------------------------------------------
    // Starts the camera's frame: the previous picture goes, the background
    // colour (0xAARRGGBB) is laid.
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

    // Whether this target draws the pixels sprites paint of themselves: a
    // frame then adds nothing to a drawable's matrix, and a sprite that needs
    // no transform is copied rather than drawn.
    const bool drawsPaintedPixels;

protected:
    OrbRenderTarget(OrbCamera& camera_, bool paints) : drawsPaintedPixels(paints), camera(camera_) {}

    OrbCamera& camera;

private:
    // Each defined in its target's file.
    static const OrbRenderSteps* const blitSteps;
    static const OrbRenderSteps* const tileSteps;
};

// What a render method does with a drawable that has no camera at hand: the
// sprite keeps, paints and repaints its own pixels, a frame works out its
// matrices, a bar keeps its images. OrbBlitSteps (painted pixels, drawn by the blit target) and
// OrbTileSteps (frames drawn as quads by the tile target) are the two.
class OrbRenderSteps {
public:
    using CameraRef = std::shared_ptr<OrbCamera>;

    virtual ~OrbRenderSteps() = default;

    // The target a camera draws through.
    virtual std::unique_ptr<OrbRenderTarget> makeTarget(OrbCamera& camera) const = 0;

    // --- a sprite's own pixels -------------------------------------------------
    // A new sprite keeps painted pixels or not.
    virtual void spriteMade(OrbSprite& sprite) const = 0;
    // Whether the sprite keeps its frame painted into framePixels; the blit
    // method always does. Returns what the sprite keeps.
    virtual bool setUseFramePixels(OrbSprite& sprite, bool value) const = 0;
    // The sprite's frame or size changed.
    virtual void frameChanged(OrbSprite& sprite) const = 0;
    // Runs paint, the repaint of a dirty frame, when this method paints
    // frames now: always for painted pixels, only when asked to run on the
    // CPU (runOnCpp) for quads.
    virtual void paintFrame(bool runOnCpp, const std::function<void()>& paint) const = 0;
    // drawFrame: repaints the frame, when dirty or forced.
    virtual void drawFrame(OrbSprite& sprite, bool force) const = 0;
    // framePixels were just painted.
    virtual void framePainted(OrbSprite& sprite) const = 0;
    // Whether the sprite can be copied untransformed into a camera.
    virtual bool isSimpleRender(OrbSprite& sprite, const CameraRef& camera) const = 0;
    // Something was stamped onto the sprite's graphic.
    virtual void stamped(OrbSprite& sprite) const = 0;

    // --- a frame's matrices ----------------------------------------------------
    // A frame was set up (its matrices cleared).
    virtual void frameMade(graphics::frames::OrbFrame& frame) const = 0;
    // The frame's blit matrix was cached; the tile matrix follows.
    virtual void cacheFrameMatrix(graphics::frames::OrbFrame& frame) const = 0;

    // --- other drawables ------------------------------------------------------
    // How a bar keeps and shows its two images.
    virtual const ui::OrbBarImages& barImages() const = 0;
    // The pixels a pixel-perfect test reads are painted first, where they
    // are painted only on demand.
    virtual void paintForPixelTest(OrbSprite& sprite) const = 0;
    // Of the pre-turned copies asked for a particle graphic, those made:
    // they only help where painted pixels are drawn; quads turn freely.
    virtual int bakedRotations(int asked) const = 0;
    // A substate's background painter, where it has one (null otherwise).
    virtual std::shared_ptr<system::OrbBGSprite> makeBackgroundSprite() const = 0;
    // Paints a substate's background on its cameras.
    virtual void drawBackground(OrbSubState& state) const = 0;
    // The camera list lost a camera.
    virtual void cameraRemoved(std::vector<CameraRef>& cameras) const = 0;
    // The surface the debugger's tools draw their marks on, cleared (null
    // where they draw none), and those marks laid over the main camera.
    virtual stagekit::display::Graphics* debugGraphics() const = 0;
    virtual void showDebugGraphics() const = 0;
    // Renders a draw-stack item of triangles onto the camera's canvas.
    virtual void renderTriangles(graphics::tile::OrbDrawTrianglesItem& item, OrbCamera& camera) const = 0;

    // Whether this method draws the pixels sprites paint of themselves: they
    // already hold a frame's turn and flips, so a frame adds nothing to a
    // drawable's matrix (OrbFrame::prepareMatrix gives the identity).
    const bool drawsPaintedPixels;

protected:
    explicit constexpr OrbRenderSteps(bool paints) : drawsPaintedPixels(paints) {}
};

}  // namespace orb
