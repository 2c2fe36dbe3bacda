#pragma once
// The engine's visible game object: an OrbObject that shows one frame of a
// cached image. Its image state is a chain: a graphic from the bitmap cache,
// a frames collection cut from it, the current frame, and the sprite's own
// copy of that frame (clipped when a clip rectangle is set), which is what is
// drawn. An animation controller chooses the frame over time. The sprite
// carries its drawing state (origin, offset, scale, flips, alpha, tint, blend
// mode, clip rectangle, shader, the step of baked rotations) and draws itself
// once per camera, either as a quad of the camera's draw stack (tile method)
// or into the camera's bitmap (blit method).
//
// Every write of a property goes through its set_ method: the setters keep
// the colour transform, the private frame, the use counts and the dirty flag
// consistent, and subclasses (the sprite group) override them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "orb/OrbObject.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/math/OrbMatrix.h"
#include "stagekit/display/BlendMode.h"
#include "stagekit/geom/ColorTransform.h"
#include "stagekit/geom/Point.h"
#include "stagekit/geom/Rectangle.h"

namespace stagekit::display {
class BitmapData;
}

namespace orb::graphics::frames {
class OrbFrame;
class OrbFramesCollection;
}  // namespace orb::graphics::frames
namespace orb::graphics::tile {
class OrbGraphicsShader;
}
namespace orb::animation {
class OrbAnimationController;
}

namespace orb {

class OrbSprite : public OrbObject {
    ORB_CLASS(OrbSprite, OrbObject)

    using BitmapRef = std::shared_ptr<stagekit::display::BitmapData>;
    using GraphicRef = std::shared_ptr<graphics::OrbGraphic>;
    using FrameRef = std::shared_ptr<graphics::frames::OrbFrame>;
    using FramesRef = std::shared_ptr<graphics::frames::OrbFramesCollection>;
    using CameraRef = std::shared_ptr<OrbCamera>;

    void construct(double x = 0, double y = 0, const graphics::OrbGraphicAsset& simpleGraphic = nullptr);

    // The antialiasing of every sprite made afterwards.
    static bool defaultAntialiasing;
    // What a sprite without a frame shows.
    static constexpr const char* LOGO = "orb/images/logo/default.png";

    // --- OrbBasic / OrbObject overrides -------------------------------------
    void destroy() override;
    void update(double elapsed) override {
        OrbObject::update(elapsed);
        updateAnimation(elapsed);
    }
    void draw() override;
    void initVars() override;
    bool isOnScreen(const CameraRef& camera = nullptr) override;
    std::size_t ownPartsBytes() const override;
    void prefetchForUpdate() const override;
    void prefetchForDraw() const override;
    double set_angle(double value) override;

    // --- loaders ------------------------------------------------------------
    // One frame over the whole graphic, or with animated a grid of equal
    // frames (square frames as tall as the image when no size is given).
    // An asset that cannot be found leaves the sprite unchanged.
    virtual OrbSprite& loadGraphic(const graphics::OrbGraphicAsset& graphic, bool animated = false,
                                   int frameWidth = 0, int frameHeight = 0, bool unique = false,
                                   std::optional<std::string> key = std::nullopt);
    // A sheet of pre-rotated copies of the image (or of one square frame of
    // a horizontal strip when frame >= 0), shared through the bitmap cache;
    // the frame shown then follows the angle.
    virtual OrbSprite& loadRotatedGraphic(const graphics::OrbGraphicAsset& graphic, int rotations = 16,
                                          int frame = -1, bool antiAliasing = false, bool autoBuffer = false,
                                          std::optional<std::string> key = std::nullopt);
    // A solid rectangle of the colour (0xAARRGGBB; -1 is opaque white),
    // shared through the cache.
    virtual OrbSprite& makeGraphic(int width, int height, int color = -1, bool unique = false,
                                   std::optional<std::string> key = std::nullopt);
    // Called at the end of set_frames with a collection.
    virtual void graphicLoaded() {}

    // --- hitbox -------------------------------------------------------------
    // The hitbox becomes the scaled frame, centred on the unscaled frame.
    virtual void updateHitbox();
    // Size, origin and the scratch rectangles follow the current frame.
    virtual void resetHelpers();
    void centerOffsets(bool adjustPosition = false);

    // --- drawing (tile method: quads; blit method: bitmaps) ----------------
    // Paints this sprite's graphic with the brush's frame at (x, y) relative
    // to this sprite's frame; every sprite of that graphic shows it.
    virtual void stamp(const std::shared_ptr<OrbSprite>& brush, int x = 0, int y = 0);
    virtual void drawFrame(bool force = false);
    virtual void updateColorTransform();
    // Whether the pixel under the world point has alpha × alpha at least mask.
    virtual bool pixelsOverlapPoint(const math::OrbPointRef& worldPoint, int mask = 0xFF,
                                    CameraRef camera = nullptr);
    virtual void calcFrame(bool runOnCpp = false);
    void checkEmptyFrame();
    void drawSimple(const CameraRef& camera);
    void drawComplex(const CameraRef& camera);
    bool isSimpleRender(CameraRef camera = nullptr);
    bool isSimpleRenderBlit(CameraRef camera = nullptr);
    // The screen-space box of the drawn frame.
    std::shared_ptr<math::OrbRect> getScreenBounds(std::shared_ptr<math::OrbRect> newRect = nullptr,
                                                   const CameraRef& camera = nullptr);
    // 0xAARRGGBB of the frame pixel under the world point, or none outside the frame.
    std::optional<std::uint32_t> getPixelAt(const math::OrbPointRef& worldPoint, CameraRef camera = nullptr);
    math::OrbPointRef transformWorldToPixels(const math::OrbPointRef& worldPoint, CameraRef camera = nullptr,
                                             math::OrbPointRef result = nullptr);
    math::OrbPointRef transformScreenToPixels(const math::OrbPointRef& screenPoint,
                                              CameraRef camera = nullptr, math::OrbPointRef result = nullptr);
    // Repaints framePixels when dirty; returns it.
    BitmapRef updateFramePixels();
    bool set_useFramePixels(bool value);

    // --- animation ----------------------------------------------------------
    // Runs the controller's step, unless the controller said it has nothing
    // to run (no current and no pre-rotated animation): then it costs a
    // comparison of two pointers in the sprite.
    void updateAnimation(double elapsed) {
        if (animation && animation.get() != _idleAnimation) runAnimation(elapsed);
    }
    // Called by a controller whose step found nothing to run; counts only
    // while that controller is this sprite's `animation`.
    void noteIdleAnimation(const animation::OrbAnimationController* controller);
    // Called by a controller of this sprite that has something to run again.
    void wakeAnimation();

    // --- properties ---------------------------------------------------------
    virtual BitmapRef get_pixels();
    virtual BitmapRef set_pixels(BitmapRef value);
    virtual FrameRef set_frame(FrameRef value);
    virtual double set_alpha(double value);
    virtual int set_color(int value);
    virtual stagekit::display::OptBlendMode set_blend(stagekit::display::OptBlendMode value);
    virtual GraphicRef set_graphic(GraphicRef value);
    virtual std::shared_ptr<math::OrbRect> set_clipRect(std::shared_ptr<math::OrbRect> rect);
    virtual FramesRef set_frames(FramesRef value);
    virtual bool set_flipX(bool value);
    virtual bool set_flipY(bool value);

    // The fields every draw reads come first and lie side by side, right
    // after the object's fields that the update and the draw read, so that
    // drawing a sprite touches as few cache lines of it as it can. The
    // update reads the controller's two, the first.
    std::shared_ptr<animation::OrbAnimationController> animation;
    // The controller whose step has nothing to run, or null.
    const animation::OrbAnimationController* _idleAnimation = nullptr;
    // Where the block's frame rectangle keeps its values: asked for ahead of
    // a draw without first reading the frame (a hint only; never read).
    const void* _frameRectHint = nullptr;
    // The sprite's own copy of frame, clipped to clipRect: what is drawn.
    FrameRef _frame;
    math::OrbPointRef scale;
    math::OrbPointRef origin;
    math::OrbPointRef offset;
    std::shared_ptr<stagekit::geom::ColorTransform> colorTransform;
    std::shared_ptr<graphics::tile::OrbGraphicsShader> shader;
    BitmapRef framePixels;
    // Tile method with useFramePixels: an uncached graphic over framePixels.
    GraphicRef _frameGraphic;
    math::OrbMatrix _matrix;
    double alpha = 1;
    double bakedRotationAngle = 0;
    double _sinAngle = 0;
    double _cosAngle = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    stagekit::display::OptBlendMode blend;
    bool dirty = true;
    bool useFramePixels = true;
    bool antialiasing = false;
    bool flipX = false;
    bool flipY = false;
    bool _angleChanged = true;

    FrameRef frame;
    int numFrames = 0;
    FramesRef frames;
    GraphicRef graphic;
    // 0xRRGGBB tint; all 32 bits are kept and compared.
    int color = 0xFFFFFF;
    // The colour transform changes the picture: the tint or alpha the
    // setters gave it, or numbers written into it directly (offsets, say).
    bool useColorTransform = false;
    // Whether the tint and alpha alone ask for the transform, as
    // updateColorTransform last found.
    bool _tintedBySetters = false;
    std::shared_ptr<math::OrbRect> clipRect;
    int _facingHorizontalMult = 1;
    int _facingVerticalMult = 1;
    stagekit::geom::Point _flashPoint;
    stagekit::geom::Rectangle _flashRect;
    stagekit::geom::Rectangle _flashRect2;
    stagekit::geom::Point _flashPointZero;
    math::OrbPointRef _halfSize;
    math::OrbPointRef _scaledOrigin;
    // The private frame made in the parts block with the sprite, until the
    // first frame is copied into it.
    FrameRef _frameInBlock;
    // Holds the idle controller's memory, so that no other controller can
    // come to live at the address that _idleAnimation names.
    std::weak_ptr<animation::OrbAnimationController> _idleAnimationHold;
    // The animation the controller ran at the last update: asked for one
    // member ahead of the next (a hint only; never read). Kept apart from
    // the spans the update and the draw read, which only a running
    // animation's update reaches past.
    const void* _animationHint = nullptr;
    // Whether that animation is expected to change the frame at the next
    // update, at the last update's pace (a hint only).
    bool _frameChangeDue = false;
    // The colour transform's eight numbers when useColorTransform was last
    // worked out. The transform is a plain object that anyone may write, so
    // a sprite drawn from its painted pixels compares them at each draw and
    // paints itself again when they moved.
    std::array<double, 8> _colorTransformSeen{1, 1, 1, 1, 0, 0, 0, 0};

protected:
    // useColorTransform from the setters' verdict and the transform's own
    // numbers, which are remembered.
    void deriveUseColorTransform(bool tintedBySetters);
    // The transform's numbers differ from those remembered.
    bool colorTransformWritten() const;

private:
    // updateAnimation's step for a controller with something to run.
    void runAnimation(double elapsed);
    // Asks for the separate objects draw() reads.
    void prefetchDrawParts() const;
    // What drawComplex does.
    void drawQuad(const CameraRef& camera);
    // The sprite's flips combined with its frame's and its animation's.
    void combinedFlips(bool& doFlipX, bool& doFlipY) const;
    // The screen box of the frame before rotation (x, y, width, height) and
    // the scaled origin (no scroll without a camera).
    struct ScreenBox {
        double x, y, width, height, originX, originY;
    };
    ScreenBox unrotatedScreenBox(const OrbCamera* camera) const;
};

// Where the fields that a frame's update and draw read of a sprite lie, as
// byte ranges from the sprite's start: a group asks for them a few members
// ahead. Each range runs from the first field of its span to the end of the
// last (of a shared pointer only the stored pointer, which is all that is
// read), worked out from the class, so that a reorder of the fields moves
// the ranges with it; the assertions fail when a field that the pass reads
// leaves its span or a span outgrows the lines it is meant to fill.
// offsetof is taken of a class that is not standard-layout, which GCC
// supports for classes without virtual bases.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct OrbSpriteSpans {
    // The update: the object's motion fields to the animation controller.
    static constexpr std::size_t updateBegin = offsetof(OrbSprite, angularVelocity);
    static constexpr std::size_t updateEnd = offsetof(OrbSprite, _idleAnimation) + sizeof(void*);
    // The draw: the position to the current frame.
    static constexpr std::size_t drawBegin = offsetof(OrbSprite, x);
    static constexpr std::size_t drawEnd = offsetof(OrbSprite, frame) + sizeof(void*);

    static constexpr bool inUpdate(std::size_t offset, std::size_t size) {
        return offset >= updateBegin && offset + size <= updateEnd;
    }
};
static_assert(OrbSpriteSpans::inUpdate(offsetof(OrbSprite, angularAcceleration), sizeof(double)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, angularDrag), sizeof(double)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, maxAngular), sizeof(double)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, touching), sizeof(int)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, wasTouching), sizeof(int)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, moves), sizeof(bool)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, last), sizeof(void*)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, velocity), sizeof(void*)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, acceleration), sizeof(void*)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, drag), sizeof(void*)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, maxVelocity), sizeof(void*)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, path), sizeof(void*)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, x), sizeof(double)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, y), sizeof(double)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, angle), sizeof(double)) &&
                  OrbSpriteSpans::inUpdate(offsetof(OrbSprite, animation), sizeof(void*)),
              "a field the update reads lies outside the update's span");
static_assert(OrbSpriteSpans::updateEnd - OrbSpriteSpans::updateBegin <= 4 * 64,
              "the update's span outgrew four cache lines");
static_assert(OrbSpriteSpans::drawBegin < OrbSpriteSpans::drawEnd &&
                  OrbSpriteSpans::drawEnd - OrbSpriteSpans::drawBegin <= 6 * 64,
              "the draw's span outgrew six cache lines");
#pragma GCC diagnostic pop

}  // namespace orb
