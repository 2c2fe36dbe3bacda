#include "orb/OrbSprite.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbRenderTarget.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbFrameKind.h"
#include "orb/graphics/frames/OrbFramesCollection.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/graphics/frames/OrbTileFrames.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/util/OrbBitmapDataUtil.h"
#include "orb/util/OrbColorTransformUtil.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Exception.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/BitmapData.h"

namespace orb {

using graphics::OrbGraphic;
using graphics::frames::OrbFrameKind;
using graphics::frames::OrbTileFrames;
using math::OrbPoint;
using math::OrbPointRef;
using math::OrbRect;
using stagekit::display::BitmapData;
using util::OrbDestroyUtil;

bool OrbSprite::defaultAntialiasing = false;

namespace {

constexpr double kPi = 3.141592653589793;

// Asks for the cache line holding p ahead of its use; it never faults, so a
// null or stale address is harmless.
inline void prefetch(const void* p) { __builtin_prefetch(p); }

}  // namespace

// --- construction -----------------------------------------------------------

void OrbSprite::construct(double x_, double y_, const graphics::OrbGraphicAsset& simpleGraphic) {
    antialiasing = defaultAntialiasing;
    OrbObject::construct(x_, y_);
    set_useFramePixels(OrbRenderTarget::steps().drawsPaintedPixels);
    if (!simpleGraphic.isNull()) loadGraphic(simpleGraphic);
}

namespace {

// A shared part's bytes in a parts block: the object and its reference
// counts with the block's allocator, rounded up generously.
template <class T>
constexpr std::size_t partBytes() {
    return (sizeof(T) + 48 + 15) / 16 * 16;
}

}  // namespace

std::size_t OrbSprite::ownPartsBytes() const {
    // The object's seven points, the sprite's five, its private frame with
    // that frame's two rectangles and two points, the colour transform and
    // the animation controller.
    return 14 * partBytes<OrbPoint>() + partBytes<graphics::frames::OrbFrame>() + 2 * partBytes<OrbRect>() +
           partBytes<stagekit::geom::ColorTransform>() + partBytes<animation::OrbAnimationController>();
}

void OrbSprite::initVars() {
    // The parts are made in the order a draw reads them, after the motion
    // step's points that the object's initVars makes.
    OrbObject::initVars();
    _flashPoint = {};
    _flashRect = {};
    _flashRect2 = {};
    _flashPointZero = {};
    scale = ownPoint(1, 1);
    origin = ownPoint(0, 0);
    offset = ownPoint(0, 0);
    _matrix.identity();
    colorTransform = util::makePlainPart<stagekit::geom::ColorTransform>(_parts.get());
    // The private frame's rectangle, which every quad reads, lies just
    // before the frame's own drawing fields; copying a frame into it keeps
    // the rectangle.
    auto frameRect = util::makePart<OrbRect>(_parts.get(), 0, 0, 0, 0);
    frameRect->_inBlock = _parts && _parts.get()->holds(frameRect.get());
    _frameRectHint = &frameRect->x;
    _frameInBlock = util::makePart<graphics::frames::OrbFrame>(_parts.get());
    _frameInBlock->frame = std::move(frameRect);
    // The frame's own points join the block too; the pool's go back.
    OrbDestroyUtil::put(_frameInBlock->sourceSize);
    OrbDestroyUtil::put(_frameInBlock->offset);
    _frameInBlock->sourceSize = ownPoint(0, 0);
    _frameInBlock->offset = ownPoint(0, 0);
    // Its texture rectangle, written by every change of frame, right after.
    auto uv = util::makePart<OrbRect>(_parts.get(), 0, 0, 0, 0);
    uv->_inBlock = _parts && _parts.get()->holds(uv.get());
    _frameInBlock->uv = std::move(uv);
    // The controller, read only while it has something to run.
    animation = util::makePart<animation::OrbAnimationController>(_parts.get(), this);
    _halfSize = ownPoint(0, 0);
    _scaledOrigin = ownPoint(0, 0);
}

// --- loaders -----------------------------------------------------------------

OrbSprite& OrbSprite::loadGraphic(const graphics::OrbGraphicAsset& source, bool animated, int frameWidth_,
                                  int frameHeight_, bool unique, std::optional<std::string> key) {
    auto g = OrbG::bitmap ? OrbG::bitmap->add(source, unique, key) : nullptr;
    if (!g) return *this;
    if (frameWidth_ == 0) {
        frameWidth_ = animated ? g->height : g->width;
        if (frameWidth_ > g->width) frameWidth_ = g->width;
    }
    if (frameHeight_ == 0) {
        frameHeight_ = animated ? frameWidth_ : g->height;
        if (frameHeight_ > g->height) frameHeight_ = g->height;
    }
    FramesRef newFrames;
    if (animated)
        newFrames = OrbTileFrames::fromGraphic(g, OrbPoint::get(frameWidth_, frameHeight_));
    else
        newFrames = g->get_imageFrame();
    set_frames(newFrames);
    return *this;
}

OrbSprite& OrbSprite::loadRotatedGraphic(const graphics::OrbGraphicAsset& source, int rotations, int frame_,
                                         bool antiAliasing, bool autoBuffer, std::optional<std::string> key) {
    auto g = OrbG::bitmap ? OrbG::bitmap->add(source, false, key) : nullptr;
    if (!g || !g->bitmap) return *this;
    BitmapRef brush = g->bitmap;
    std::string sheetKey = g->key.value_or("");
    if (frame_ >= 0) {
        const int side = brush->get_height();
        const int count = side > 0 ? brush->get_width() / side : 0;
        if (count >= 1 && frame_ >= count) frame_ = runtime::imod(frame_, count);
        sheetKey.append(":").append(std::to_string(frame_));
        auto cell = std::make_shared<BitmapData>(side, side, true, 0);
        _flashRect.setTo(static_cast<double>(side) * frame_, 0, side, side);
        cell->copyPixels(*brush, _flashRect, _flashPointZero);
        brush = cell;
    }
    sheetKey.append(":").append(std::to_string(rotations)).append(autoBuffer ? ":true" : ":false");

    auto sheet = OrbG::bitmap->get(sheetKey);
    if (!sheet) {
        auto bitmap = util::OrbBitmapDataUtil::generateRotations(*brush, rotations, antiAliasing, autoBuffer);
        sheet = OrbGraphic::fromBitmapData(bitmap, false, sheetKey);
    }
    int cell = std::max(brush->get_width(), brush->get_height());
    if (autoBuffer) cell = runtime::toInt(cell * 1.5);
    set_frames(OrbTileFrames::fromGraphic(sheet, OrbPoint::get(cell, cell)));
    if (autoBuffer) {
        set_width(brush->get_width());
        set_height(brush->get_height());
        centerOffsets(false);
    }
    bakedRotationAngle = 360.0 / rotations;
    if (animation) animation->createPrerotated();
    return *this;
}

OrbSprite& OrbSprite::makeGraphic(int width_, int height_, int color_, bool unique,
                                  std::optional<std::string> key) {
    if (!OrbG::bitmap) return *this;
    auto g = OrbG::bitmap->create(width_, height_, color_, unique, key);
    if (g) set_frames(g->get_imageFrame());
    return *this;
}

// --- pixels, frames and graphic ----------------------------------------------

OrbSprite::BitmapRef OrbSprite::get_pixels() { return graphic ? graphic->bitmap : nullptr; }

OrbSprite::BitmapRef OrbSprite::set_pixels(BitmapRef value) {
    if (!OrbG::bitmap) return value;
    const auto key = OrbG::bitmap->findKeyForBitmap(value);
    if (!key)
        set_graphic(OrbG::bitmap->add(value, false, OrbG::bitmap->getUniqueKey("pixels")));
    else
        set_graphic(OrbG::bitmap->get(*key));
    set_frames(graphic ? graphic->get_imageFrame() : nullptr);
    return value;
}

OrbSprite::FramesRef OrbSprite::set_frames(FramesRef value) {
    if (animation) animation->destroyAnimations();
    if (value) {
        set_graphic(value->get_parent());
        frames = value;
        set_frame(value->frames.empty() ? nullptr : value->frames.front());
        numFrames = static_cast<int>(value->frames.size());
        resetHelpers();
        bakedRotationAngle = 0;
        if (animation) animation->set_frameIndex(0);
        graphicLoaded();
    } else {
        frames = nullptr;
        set_frame(nullptr);
        set_graphic(nullptr);
        // The private frame belongs to the graphic just released, which may
        // be gone now: nothing may draw it again.
        _frame = OrbDestroyUtil::destroy(_frame);
    }
    return value;
}

OrbSprite::FrameRef OrbSprite::set_frame(FrameRef value) {
    frame = std::move(value);
    if (frame) {
        const int w = frame->sourceSize ? runtime::toInt(frame->sourceSize->x) : 0;
        const int h = frame->sourceSize ? runtime::toInt(frame->sourceSize->y) : 0;
        // Frames of one sheet share their size: what follows from it stays.
        if (w != frameWidth || h != frameHeight) {
            frameWidth = w;
            frameHeight = h;
            if (_halfSize) _halfSize->setXY(0.5 * frameWidth, 0.5 * frameHeight);
        }
        _flashRect.setTo(0, 0, frameWidth, frameHeight);
    } else if (frames && !frames->frames.empty() && numFrames > 0) {
        frame = frames->frames.front();
    } else {
        return nullptr;
    }
    dirty = true;
    // The graphic over the old frame's painted pixels shows the old frame.
    if (_frameGraphic) _frameGraphic = OrbDestroyUtil::destroy(_frameGraphic);
    if (_frame && !clipRect) {
        // The frame's own graphic is read without locking it when it is the
        // sprite's graphic, which the sprite holds. Graphics are made whole
        // by make, so one owner is one graphic.
        const bool heldParent =
            graphic && !graphic.owner_before(frame->parent) && !frame->parent.owner_before(graphic);
        frame->copyInto(*_frame, heldParent ? graphic.get() : nullptr);
        return frame;
    }
    // The first copy goes into the frame made with the sprite.
    auto into = _frame ? std::move(_frame) : std::move(_frameInBlock);
    _frame = clipRect ? frame->clipTo(clipRect, std::move(into)) : frame->copyTo(std::move(into));
    return frame;
}

OrbSprite::GraphicRef OrbSprite::set_graphic(GraphicRef value) {
    if (value && value != graphic) value->set_useCount(value->get_useCount() + 1);
    if (graphic && graphic != value) graphic->set_useCount(graphic->get_useCount() - 1);
    graphic = value;
    return value;
}

// --- hitbox ------------------------------------------------------------------

void OrbSprite::resetHelpers() {
    if (frame && frame->sourceSize) {
        frameWidth = runtime::toInt(frame->sourceSize->x);
        frameHeight = runtime::toInt(frame->sourceSize->y);
    }
    if (_halfSize) _halfSize->set(0.5 * frameWidth, 0.5 * frameHeight);
    _flashRect.setTo(0, 0, frameWidth, frameHeight);
    set_width(frameWidth);
    set_height(frameHeight);
    _flashRect2.x = 0;
    _flashRect2.y = 0;
    if (graphic) {
        _flashRect2.width = graphic->width;
        _flashRect2.height = graphic->height;
    }
    if (origin) origin->set(0.5 * frameWidth, 0.5 * frameHeight);
    // Painted pixels are what the blit method draws: they follow the frame.
    if (OrbRenderTarget::steps().drawsPaintedPixels) {
        dirty = true;
        updateFramePixels();
    }
}

void OrbSprite::updateHitbox() {
    set_width(std::abs(scale->x) * frameWidth);
    set_height(std::abs(scale->y) * frameHeight);
    offset->set(-0.5 * (get_width() - frameWidth), -0.5 * (get_height() - frameHeight));
    origin->set(0.5 * frameWidth, 0.5 * frameHeight);
}

void OrbSprite::centerOffsets(bool adjustPosition) {
    offset->set((frameWidth - get_width()) * 0.5, (frameHeight - get_height()) * 0.5);
    if (adjustPosition) {
        set_x(x + offset->x);
        set_y(y + offset->y);
    }
}

// --- colour and flips --------------------------------------------------------

double OrbSprite::set_alpha(double value) {
    if (value == alpha) return value;
    // NaN counts as fully transparent.
    alpha = std::isnan(value) ? 0 : std::min(std::max(value, 0.0), 1.0);
    updateColorTransform();
    return alpha;
}

int OrbSprite::set_color(int value) {
    if (value == color) return value;
    color = value;
    updateColorTransform();
    return color;
}

void OrbSprite::updateColorTransform() {
    if (!colorTransform) colorTransform = std::make_shared<stagekit::geom::ColorTransform>();
    const bool tinted = alpha != 1 || color != 0xFFFFFF;
    if (tinted) {
        const auto c = static_cast<std::uint32_t>(color);
        util::OrbColorTransformUtil::setMultipliers(*colorTransform, ((c >> 16) & 0xFF) / 255.0,
                                                    ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, alpha);
    } else {
        util::OrbColorTransformUtil::setMultipliers(*colorTransform, 1, 1, 1, 1);
    }
    // Offsets are left as they are, and count.
    deriveUseColorTransform(tinted);
    dirty = true;
}

namespace {
std::array<double, 8> numbers(const stagekit::geom::ColorTransform& t) {
    return {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier,
            t.redOffset,     t.greenOffset,     t.blueOffset,     t.alphaOffset};
}
}  // namespace

void OrbSprite::deriveUseColorTransform(bool tintedBySetters) {
    _tintedBySetters = tintedBySetters;
    useColorTransform = tintedBySetters || !colorTransform->isIdentity();
    _colorTransformSeen = numbers(*colorTransform);
}

bool OrbSprite::colorTransformWritten() const {
    // Bit for bit, so that a NaN once seen counts as unchanged.
    const auto now = numbers(*colorTransform);
    return std::memcmp(now.data(), _colorTransformSeen.data(), sizeof now) != 0;
}

stagekit::display::OptBlendMode OrbSprite::set_blend(stagekit::display::OptBlendMode value) {
    return blend = value;
}

bool OrbSprite::set_flipX(bool value) {
    _facingHorizontalMult = value ? -1 : 1;
    if (value != flipX) dirty = true;
    return flipX = value;
}

bool OrbSprite::set_flipY(bool value) {
    _facingVerticalMult = value ? -1 : 1;
    if (value != flipY) dirty = true;
    return flipY = value;
}

std::shared_ptr<OrbRect> OrbSprite::set_clipRect(std::shared_ptr<OrbRect> rect) {
    if (rect) {
        rect->x = std::floor(rect->x + 0.5);
        rect->y = std::floor(rect->y + 0.5);
        rect->width = std::floor(rect->width + 0.5);
        rect->height = std::floor(rect->height + 0.5);
    }
    clipRect = rect;
    if (frames) {
        const int index = animation ? animation->frameIndex : 0;
        set_frame(index >= 0 && index < static_cast<int>(frames->frames.size())
                      ? frames->frames[static_cast<std::size_t>(index)]
                      : nullptr);
    }
    return rect;
}

double OrbSprite::set_angle(double value) {
    const bool changed = value != angle || std::isnan(value) || std::isnan(angle);
    OrbObject::set_angle(value);
    if (changed) {
        _angleChanged = true;
        // A pre-rotated animation follows the angle; an idle controller
        // (nothing to run) is not read, as in the update.
        if (animation && animation.get() != _idleAnimation) animation->update(0);
    }
    return angle;
}

// --- life cycle --------------------------------------------------------------

void OrbSprite::runAnimation(double elapsed) {
    auto* controller = animation.get();
    const animation::OrbAnimation* running = controller->_curAnim.get();
    _animationHint = running;
    // Whether the step after this one changes the frame, if the next update
    // comes as late as this one: only then is the private frame asked for
    // ahead of it.
    bool due = false;
    if (running && running->delay > 0 && !running->finished && !running->paused) {
        double timer = running->_frameTimer + elapsed;
        if (timer > running->delay) timer -= running->delay * std::floor(timer / running->delay);
        due = timer + elapsed > running->delay;
    }
    _frameChangeDue = due;
    controller->update(elapsed);
}

void OrbSprite::noteIdleAnimation(const animation::OrbAnimationController* controller) {
    if (!controller || animation.get() != controller) return;
    _idleAnimation = controller;
    _idleAnimationHold = animation;
}

void OrbSprite::wakeAnimation() {
    _idleAnimation = nullptr;
    _idleAnimationHold.reset();
}

void OrbSprite::destroy() {
    OrbObject::destroy();
    animation = OrbDestroyUtil::destroy(animation);
    wakeAnimation();
    offset = OrbDestroyUtil::put(offset);
    origin = OrbDestroyUtil::put(origin);
    scale = OrbDestroyUtil::put(scale);
    _halfSize = OrbDestroyUtil::put(_halfSize);
    _scaledOrigin = OrbDestroyUtil::put(_scaledOrigin);
    framePixels = OrbDestroyUtil::dispose(framePixels);
    _flashPoint = {};
    _flashRect = {};
    _flashRect2 = {};
    _flashPointZero = {};
    _matrix.identity();
    colorTransform = nullptr;
    set_blend(std::nullopt);
    set_frames(nullptr);
    set_graphic(nullptr);
    _frame = OrbDestroyUtil::destroy(_frame);
    _frameInBlock = OrbDestroyUtil::destroy(_frameInBlock);
    _frameGraphic = OrbDestroyUtil::destroy(_frameGraphic);
    shader = nullptr;
}

// --- drawing -----------------------------------------------------------------

// Inlined into the draw, the one caller that runs every frame.
[[gnu::always_inline]] inline void OrbSprite::combinedFlips(bool& doFlipX, bool& doFlipY) const {
    doFlipX = flipX != (_frame && _frame->flipX);
    doFlipY = flipY != (_frame && _frame->flipY);
    // An idle controller has no current animation: it is not read.
    if (animation && animation.get() != _idleAnimation && animation->_curAnim) {
        doFlipX = doFlipX != animation->_curAnim->flipX;
        doFlipY = doFlipY != animation->_curAnim->flipY;
    }
}

void OrbSprite::checkEmptyFrame() {
    if (!_frame) loadGraphic(LOGO);
}

void OrbSprite::prefetchForUpdate() const {
    OrbObject::prefetchForUpdate();
    const auto* controller = animation.get();
    if (!controller || controller == _idleAnimation) return;
    // What a running animation's step reads: the controller's pointers, the
    // animation's fields, and the private frame with the parts made after
    // it in the block (its points and texture rectangle), which a change of
    // frame writes and the draw reads.
    prefetch(&controller->_curAnim);
    if (const auto* a = static_cast<const char*>(_animationHint)) {
        prefetch(a);
        prefetch(a + 64);
        prefetch(a + sizeof(animation::OrbAnimation) - 1);
    }
    if (!_frameChangeDue) return;
    prefetch(_frameRectHint);
    if (const auto* f = reinterpret_cast<const char*>(_frame.get())) {
        // The frame's fields up to its scratch objects, then its points and
        // texture rectangle, made right after it in the block.
        const auto* frame = reinterpret_cast<const graphics::frames::OrbFrame*>(f);
        const char* fieldsEnd = reinterpret_cast<const char*>(&frame->point1);
        for (const char* p = f; p < fieldsEnd; p += 64) prefetch(p);
        prefetch(fieldsEnd - 1);
        const char* parts = f + sizeof(graphics::frames::OrbFrame);
        const char* partsEnd = parts + 2 * partBytes<OrbPoint>() + partBytes<OrbRect>();
        for (const char* p = parts; p < partsEnd; p += 64) prefetch(p);
    }
}

void OrbSprite::prefetchForDraw() const {
    // The group asks for the sprite's own fields two members ahead (they lie
    // side by side from x on); one member ahead come the separate parts.
    prefetchDrawParts();
}

// Where in its part each hint below points. offsetof is taken of classes
// that are not standard-layout, which GCC supports for classes without
// virtual bases.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr std::size_t kPointX = offsetof(OrbPoint, x);
constexpr std::size_t kRedMultiplier = offsetof(stagekit::geom::ColorTransform, redMultiplier);
constexpr std::size_t kAlphaOffset = offsetof(stagekit::geom::ColorTransform, alphaOffset);
constexpr std::size_t kFrameRect = offsetof(graphics::frames::OrbFrame, frame);
constexpr std::size_t kFrameFlipY = offsetof(graphics::frames::OrbFrame, flipY);
constexpr std::size_t kFrameTileMatrixEnd =
    offsetof(graphics::frames::OrbFrame, tileMatrix) + sizeof(graphics::frames::OrbFrame::tileMatrix) - 1;
#pragma GCC diagnostic pop

void OrbSprite::prefetchDrawParts() const {
    // Addresses worked out as integers, with no test for a part that is
    // absent: a hint never faults.
    const auto at = [](const void* part, std::size_t offset) {
        prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(part) + offset));
    };
    at(scale.get(), kPointX);
    at(origin.get(), kPointX);
    at(offset.get(), kPointX);
    at(scrollFactor.get(), kPointX);
    const auto* t = colorTransform.get();
    at(t, kRedMultiplier);
    at(t, kAlphaOffset);
    if (const auto* a = animation.get(); a && a != _idleAnimation) prefetch(&a->_curAnim);
    const auto* f = _frame.get();
    at(f, kFrameRect);
    prefetch(_frameRectHint);
    at(f, kFrameFlipY);
    at(f, kFrameTileMatrixEnd);
}

namespace {

// The origin, scale and offset that place a sprite on the screen, read
// once for the draw's sums and for its screen box alike.
struct PlaceParts {
    double originX, originY, scaleX, scaleY, offsetX, offsetY;
};
[[gnu::always_inline]] inline PlaceParts placeParts(const OrbSprite& s) {
    return {s.origin->x, s.origin->y, s.scale->x, s.scale->y, s.offset->x, s.offset->y};
}

}  // namespace

// drawComplex's work, inlined into the draw as well.
[[gnu::always_inline]] inline void OrbSprite::drawQuad(const CameraRef& camera) {
    graphics::frames::OrbFrame& f = *_frame;
    bool doFlipX = false;
    bool doFlipY = false;
    // Quads drawn from painted pixels: flips and tint are already in them,
    // so they are not applied a second time.
    const bool painted = _frameGraphic && f.get_parent() == _frameGraphic;
    if (painted) {
        doFlipX = f.flipX;
        doFlipY = f.flipY;
    } else {
        combinedFlips(doFlipX, doFlipY);
    }
    // Everything the matrix is made of is read before the first write into
    // it, so that no value is read twice.
    const OrbCamera& cam = *camera;
    const auto [originX, originY, scaleX, scaleY, offsetX, offsetY] = placeParts(*this);
    double screenX = 0, screenY = 0;
    screenXY(cam.scroll.get(), screenX, screenY);
    const bool pixelPerfect = pixelPerfectRender ? *pixelPerfectRender : cam.pixelPerfectRender;
    // The frame's part: its tile matrix as it is when no flip is asked of it
    // (what prepareMatrix gives then), else what prepareMatrix works out.
    // The matrix is worked on in locals and written once; scaling and
    // turning, which few sprites need, are the matrix's own.
    double a, b, c, d, tx, ty;
    if (f.tileMatrix && doFlipX == f.flipX && doFlipY == f.flipY &&
        !OrbRenderTarget::steps().drawsPaintedPixels) {
        const auto& t = *f.tileMatrix;
        a = t[0], b = t[1], c = t[2], d = t[3], tx = t[4], ty = t[5];
    } else {
        f.prepareMatrix(_matrix, 0, doFlipX, doFlipY);
        a = _matrix.a, b = _matrix.b, c = _matrix.c, d = _matrix.d, tx = _matrix.tx, ty = _matrix.ty;
    }
    tx += -originX;
    ty += -originY;
    if (bakedRotationAngle <= 0 && _angleChanged) {
        const double radians = kPi / 180 * angle;
        _sinAngle = std::sin(radians);
        _cosAngle = std::cos(radians);
        _angleChanged = false;
    }
    // Scaling by exactly 1 leaves every entry as it is.
    const bool scaled = scaleX != 1 || scaleY != 1;
    const bool turned = bakedRotationAngle <= 0 && angle != 0;
    if (scaled || turned) {
        _matrix.setTo(a, b, c, d, tx, ty);
        if (scaled) _matrix.scale(scaleX, scaleY);
        if (turned) _matrix.rotateByCosSin(_cosAngle, _sinAngle);
        a = _matrix.a, b = _matrix.b, c = _matrix.c, d = _matrix.d, tx = _matrix.tx, ty = _matrix.ty;
    }
    // The screen position less the offset, plus the origin the matrix was
    // moved by.
    tx += screenX - offsetX + originX;
    ty += screenY - offsetY + originY;
    if (pixelPerfect) {
        tx = std::floor(tx);
        ty = std::floor(ty);
    }
    _matrix.setTo(a, b, c, d, tx, ty);
    camera->drawPixels(_frame, framePixels,
                       {.matrix = _matrix,
                        .transform = painted ? nullptr : colorTransform.get(),
                        .blend = blend,
                        .smoothing = antialiasing,
                        .shader = shader});
}

void OrbSprite::draw() {
    // A destroyed sprite has no drawing state left.
    if (!scale || !origin || !offset) return;
    if (!_frame) checkEmptyFrame();
    if (!_frame || alpha == 0 || _frame->type == OrbFrameKind::EMPTY) return;
    // Painted pixels hold the colour transform: one written since they were
    // painted has them painted again. Quads take the transform as it is.
    if (useFramePixels && colorTransform && colorTransformWritten()) {
        deriveUseColorTransform(_tintedBySetters);
        dirty = true;
    }
    if (dirty) calcFrame(useFramePixels);
    // The sprite's own cameras or the default ones (as get_cameras gives
    // them), read in place: drawing changes neither list.
    const auto& cameras = _cameras ? _cameras : OrbCamera::_defaultCameras;
    if (!cameras) return;
    for (std::size_t i = 0; i < cameras->size(); ++i) {
        const auto& camera = (*cameras)[i];
        if (!camera || !camera->visible || !camera->exists) continue;
        if (!isOnScreen(camera)) continue;
        // A target that draws painted pixels copies what needs no transform.
        if (camera->renderTarget->drawsPaintedPixels && isSimpleRenderBlit(camera))
            drawSimple(camera);
        else
            drawQuad(camera);
    }
}

namespace {

// updateFramePixels with its result let go, out of line: calcFrame, which
// every draw of a sprite that has changed calls, then keeps nothing on the
// stack when it paints nothing.
[[gnu::noinline]] void paintFramePixels(OrbSprite& sprite) { sprite.updateFramePixels(); }

}  // namespace

void OrbSprite::calcFrame(bool runOnCpp) {
    if (!_frame) checkEmptyFrame();
    // The blit method draws the painted pixels, so it always paints them;
    // the tile method paints them only when asked to.
    if (runOnCpp || OrbRenderTarget::steps().drawsPaintedPixels) paintFramePixels(*this);
}

void OrbSprite::drawFrame(bool force) {
    // Painted pixels are repainted when dirty or forced; a frame drawn as
    // quads is painted on the CPU whenever asked.
    const bool painted = OrbRenderTarget::steps().drawsPaintedPixels;
    if (painted && !force && !dirty) return;
    dirty = true;
    calcFrame(!painted);
}

bool OrbSprite::set_useFramePixels(bool value) {
    // Painted pixels are what the blit method draws: they are always kept.
    if (OrbRenderTarget::steps().drawsPaintedPixels) return useFramePixels = true;
    if (value == useFramePixels) return value;
    useFramePixels = value;
    set_frame(frame);
    if (value) updateFramePixels();
    return value;
}

OrbSprite::BitmapRef OrbSprite::updateFramePixels() {
    if (!_frame || !dirty) return framePixels;
    // Something the pixels show (a colour, a flip) has changed since they
    // were painted: the graphic over them is let go and the sprite's frame
    // derived anew, so that they are painted from the frame's own pixels and
    // not from the painted copy, which holds the old tint and flips.
    if (_frameGraphic) {
        if (!frame) {
            dirty = false;
            return framePixels;
        }
        set_frame(frame);
    }
    bool doFlipX = false;
    bool doFlipY = false;
    combinedFlips(doFlipX, doFlipY);
    if (!doFlipX && !doFlipY && _frame->type == OrbFrameKind::REGULAR)
        framePixels = _frame->paint(framePixels, _flashPointZero, false, true);
    else
        framePixels =
            _frame->paintRotatedAndFlipped(framePixels, _flashPointZero, 0, doFlipX, doFlipY, false, true);
    if (colorTransform && colorTransformWritten()) deriveUseColorTransform(_tintedBySetters);
    if (useColorTransform && framePixels && colorTransform)
        framePixels->colorTransform(_flashRect, *colorTransform);
    // Quads draw painted pixels from a graphic of their own, made afresh
    // with each paint.
    if (!OrbRenderTarget::steps().drawsPaintedPixels && useFramePixels && framePixels) {
        _frameGraphic = util::OrbDestroyUtil::destroy(_frameGraphic);
        _frameGraphic = graphics::OrbGraphic::fromBitmapData(framePixels, false, std::nullopt, false);
        if (auto image = _frameGraphic->get_imageFrame())
            if (auto f = image->get_frame()) _frame = f->copyTo(_frame);
    }
    dirty = false;
    return framePixels;
}

bool OrbSprite::isSimpleRenderBlit(CameraRef camera) {
    bool result = (angle == 0 || bakedRotationAngle > 0) && scale->x == 1 && scale->y == 1 && !blend;
    if (!result) return false;
    return camera ? isPixelPerfectRender(camera) : pixelPerfectRender.value_or(false);
}

bool OrbSprite::isSimpleRender(CameraRef camera) {
    // Only painted pixels are ever copied untransformed.
    return OrbRenderTarget::steps().drawsPaintedPixels && isSimpleRenderBlit(camera);
}

void OrbSprite::drawSimple(const CameraRef& camera) {
    getScreenPosition(_point, camera);
    _point->set(_point->x - offset->x, _point->y - offset->y);
    if (isPixelPerfectRender(camera)) _point->set(std::floor(_point->x), std::floor(_point->y));
    _flashPoint.x = _point->x;
    _flashPoint.y = _point->y;
    camera->copyPixels(_frame, framePixels, &_flashRect, _flashPoint,
                       {.transform = colorTransform.get(), .blend = blend, .smoothing = antialiasing});
}

void OrbSprite::drawComplex(const CameraRef& camera) { drawQuad(camera); }

// --- screen geometry and pixels ----------------------------------------------

// Inlined into isOnScreen, which the draw asks of every sprite.
[[gnu::always_inline]] inline OrbSprite::ScreenBox OrbSprite::unrotatedScreenBox(
    const OrbCamera* camera) const {
    // Every field is read before any is worked with.
    double bx = x;
    double by = y;
    const auto [originX, originY, scaleX, scaleY, offsetX, offsetY] = placeParts(*this);
    const double factorX = scrollFactor->x;
    const double factorY = scrollFactor->y;
    const math::OrbPoint* scroll = camera ? camera->scroll.get() : nullptr;
    const double scrollX = scroll ? scroll->x : 0;
    const double scrollY = scroll ? scroll->y : 0;
    const bool pixelPerfect = pixelPerfectRender ? *pixelPerfectRender : camera && camera->pixelPerfectRender;
    if (pixelPerfectPosition) {
        bx = std::floor(bx);
        by = std::floor(by);
    }
    ScreenBox box{};
    box.originX = originX * scaleX;
    box.originY = originY * scaleY;
    // A zero is its own truncation: a camera that has not scrolled costs no
    // rounding.
    const double shiftX = scrollX * factorX;
    const double shiftY = scrollY * factorY;
    bx += -(shiftX == 0 ? shiftX : std::trunc(shiftX)) - offsetX + originX - box.originX;
    by += -(shiftY == 0 ? shiftY : std::trunc(shiftY)) - offsetY + originY - box.originY;
    if (pixelPerfect) {
        bx = std::floor(bx);
        by = std::floor(by);
    }
    box.x = bx;
    box.y = by;
    box.width = frameWidth * std::abs(scaleX);
    box.height = frameHeight * std::abs(scaleY);
    return box;
}

std::shared_ptr<OrbRect> OrbSprite::getScreenBounds(std::shared_ptr<OrbRect> newRect,
                                                    const CameraRef& cameraOrDefault) {
    if (!newRect) newRect = OrbRect::get(0, 0, 0, 0);
    const auto& camera = cameraOrDefault ? cameraOrDefault : OrbG::camera;
    const ScreenBox box = unrotatedScreenBox(camera.get());
    newRect->x = box.x;
    newRect->y = box.y;
    newRect->width = box.width;
    newRect->height = box.height;
    _scaledOrigin->set(box.originX, box.originY);
    return newRect->getRotatedBounds(angle, _scaledOrigin, newRect);
}

bool OrbSprite::isOnScreen(const CameraRef& cameraOrDefault) {
    const auto& camera = cameraOrDefault ? cameraOrDefault : OrbG::camera;
    if (!camera || !scale) return false;
    // The frame's rectangle, which the draw's quad reads next, lies apart
    // from the frame: asked for now, it arrives while the box is worked out.
    if (const auto* f = _frame.get()) prefetch(f->frame.get());
    // The bounds getScreenBounds gives, worked out in locals rather than in
    // the scratch rectangle and point.
    const ScreenBox box = unrotatedScreenBox(camera.get());
    double left = box.x, top = box.y, width = box.width, height = box.height;
    if (angle != 0) {
        const auto b =
            OrbRect::rotatedBounds(box.x, box.y, box.width, box.height, angle, box.originX, box.originY);
        left = b.x;
        top = b.y;
        width = b.width;
        height = b.height;
    }
    return camera->viewMarginX < left + width && left < camera->width - camera->viewMarginX &&
           camera->viewMarginY < top + height && top < camera->height - camera->viewMarginY;
}

OrbPointRef OrbSprite::transformWorldToPixels(const OrbPointRef& worldPoint, CameraRef camera,
                                              OrbPointRef result) {
    if (!camera) camera = OrbG::camera;
    const double scrollX = camera && camera->scroll ? camera->scroll->x : 0;
    const double scrollY = camera && camera->scroll ? camera->scroll->y : 0;
    auto screenPoint = OrbPoint::weak(worldPoint->x - scrollX, worldPoint->y - scrollY);
    worldPoint->putWeak();
    return transformScreenToPixels(screenPoint, camera, std::move(result));
}

OrbPointRef OrbSprite::transformScreenToPixels(const OrbPointRef& screenPoint, CameraRef camera,
                                               OrbPointRef result) {
    result = getScreenPosition(std::move(result), camera);
    double px = screenPoint->x - result->x + offset->x - origin->x;
    double py = screenPoint->y - result->y + offset->y - origin->y;
    // The draw scales first and rotates second, so the rotation is undone
    // first. A baked rotation is in the frame's pixels and is not undone.
    if (bakedRotationAngle <= 0 && angle != 0) {
        const double l = std::sqrt(px * px + py * py);
        const double a = std::atan2(py, px) - angle * kPi / 180;
        px = std::cos(a) * l;
        py = std::sin(a) * l;
    }
    px /= scale->x;
    py /= scale->y;
    result->set(px + origin->x, py + origin->y);
    screenPoint->putWeak();
    return result;
}

std::optional<std::uint32_t> OrbSprite::getPixelAt(const OrbPointRef& worldPoint, CameraRef camera) {
    transformWorldToPixels(worldPoint, std::move(camera), _point);
    const double px = _point->x;
    const double py = _point->y;
    if (!(px >= 0 && px <= frameWidth && py >= 0 && py <= frameHeight)) return std::nullopt;
    if (!framePixels) dirty = true;
    updateFramePixels();
    if (!framePixels) return std::nullopt;
    return framePixels->getPixel32(runtime::toInt(px), runtime::toInt(py));
}

bool OrbSprite::pixelsOverlapPoint(const OrbPointRef& worldPoint, int mask, CameraRef camera) {
    const auto pixel = getPixelAt(worldPoint, std::move(camera));
    if (!pixel) return false;
    // framePixels already carry the sprite's alpha (its colour transform).
    return static_cast<double>((*pixel >> 24) & 0xFF) >= static_cast<double>(mask);
}

void OrbSprite::stamp(const std::shared_ptr<OrbSprite>& brush, int x_, int y_) {
    if (!brush) throw runtime::Exception("Cannot stamp to or from a OrbSprite with no graphics.");
    brush->drawFrame(false);
    if (!graphic || !brush->graphic || !graphic->bitmap)
        throw runtime::Exception("Cannot stamp to or from a OrbSprite with no graphics.");
    const auto source = brush->framePixels;
    if (!source) return;
    const double fx = frame && frame->frame ? frame->frame->x : 0;
    const double fy = frame && frame->frame ? frame->frame->y : 0;
    auto& target = *graphic->bitmap;
    if (isSimpleRenderBlit()) {
        _flashPoint.x = x_ + fx;
        _flashPoint.y = y_ + fy;
        _flashRect2.width = source->get_width();
        _flashRect2.height = source->get_height();
        target.copyPixels(*source, _flashRect2, _flashPoint, nullptr, nullptr, true);
        _flashRect2.width = target.get_width();
        _flashRect2.height = target.get_height();
    } else {
        _matrix.identity();
        _matrix.translate(-brush->origin->x, -brush->origin->y);
        _matrix.scale(brush->scale->x, brush->scale->y);
        if (brush->angle != 0) _matrix.rotate(brush->angle * kPi / 180);
        _matrix.translate(x_ + fx + brush->origin->x, y_ + fy + brush->origin->y);
        target.draw(*source, _matrix, std::nullopt, brush->blend, std::nullopt, brush->antialiasing);
    }
    // The stamp shows where the painted pixels are drawn once they are
    // repainted: at once under the blit method, at the next draw where quads
    // draw painted pixels; other quads draw the graphic itself.
    if (OrbRenderTarget::steps().drawsPaintedPixels) {
        dirty = true;
        calcFrame(false);
    } else if (useFramePixels) {
        dirty = true;
    }
}

RUNTIME_REGISTRATION(orb_OrbSprite) {
    runtime::Type::define<OrbSprite>("orb.OrbSprite")
        .property("alpha", &OrbSprite::alpha, &OrbSprite::set_alpha)
        .property("color", &OrbSprite::color, &OrbSprite::set_color)
        .property("flipX", &OrbSprite::flipX, &OrbSprite::set_flipX)
        .property("flipY", &OrbSprite::flipY, &OrbSprite::set_flipY)
        .field("antialiasing", &OrbSprite::antialiasing)
        .field("frameWidth", &OrbSprite::frameWidth)
        .field("frameHeight", &OrbSprite::frameHeight)
        .field("numFrames", &OrbSprite::numFrames);
}

}  // namespace orb
