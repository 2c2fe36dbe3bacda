/*
 * Draws one camera's view in software: objects are drawn or copied into an off-screen buffer that
 * a display Bitmap shows in the camera's clip, scaled to the window. build() creates the buffer,
 * the sprite wrapping it, the bitmap and a spare fill surface. release() tears them down, and
 * checkResize() replaces the surfaces when the camera's size changes. beginFrame() locks and
 * clears the buffer, drawPixels and copyPixels write into it, and endFrame() unlocks it. The blit
 * matrix decides whether objects go through a transform or are copied straight in.
 */
#include "orb/OrbBlitTarget.h"

#include <cstdint>

#include "orb/OrbCamera.h"
#include "orb/OrbSprite.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Int.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Sprite.h"

namespace orb {

using stagekit::display::Bitmap;
using stagekit::display::BitmapData;

namespace {
// The scale mode's factor from game pixels to window pixels.
double sx() { return OrbG::scaleMode ? OrbG::scaleMode->scale->x : 1; }
double sy() { return OrbG::scaleMode ? OrbG::scaleMode->scale->y : 1; }

bool locksBuffers() { return OrbG::cameras && OrbG::cameras->useBufferLocking; }
}  // namespace

OrbBlitTarget::~OrbBlitTarget() = default;

void OrbBlitTarget::build(stagekit::display::Sprite& clip) {
    const auto& c = camera;
    _buffer = std::make_shared<BitmapData>(c.width, c.height, true, 0);
    _screen = OrbSprite::make();
    _screen->set_pixels(_buffer);
    _screen->origin->set(0, 0);
    _flashBitmap = std::make_shared<Bitmap>(_buffer);
    clip.addChild(_flashBitmap);
    _fill = std::make_shared<BitmapData>(c.width, c.height, true, 0);
    _flashRect = stagekit::geom::Rectangle(0, 0, c.width, c.height);
}

void OrbBlitTarget::release(const std::shared_ptr<stagekit::display::Sprite>& clip) {
    util::OrbDestroyUtil::removeChild(clip, _flashBitmap);
    _screen = util::OrbDestroyUtil::destroy(_screen);
    _buffer = nullptr;
    _flashBitmap = nullptr;
    _fill = util::OrbDestroyUtil::dispose(_fill);
    _flashRect.reset();
}

stagekit::display::DisplayObject* OrbBlitTarget::pictureNode() const { return _flashBitmap.get(); }

void OrbBlitTarget::updateBlitMatrix() {
    const auto& c = camera;
    _blitMatrix.identity();
    _blitMatrix.translate(-c.viewMarginX, -c.viewMarginY);
    _blitMatrix.scale(c.scaleX, c.scaleY);
    // Set when the scale on either axis is below initialZoom: initialZoom 2 with scaleX 1.5 turns
    // it on, while scaleX 2 and scaleY 3 leave it off.
    _useBlitMatrix = c.initialZoom > c.scaleX || c.initialZoom > c.scaleY;
}

void OrbBlitTarget::scaled() {
    const auto& c = camera;
    updateBlitMatrix();
    if (_flashBitmap) {
        // With the matrix, the camera's scale is already drawn into the buffer, so the bitmap adds
        // only initialZoom times the scale mode's factor; without it, the bitmap carries the
        // camera's total scale.
        _flashBitmap->set_scaleX(_useBlitMatrix ? c.initialZoom * sx() : c.totalScaleX);
        _flashBitmap->set_scaleY(_useBlitMatrix ? c.initialZoom * sy() : c.totalScaleY);
    }
}

void OrbBlitTarget::placeNodes() {
    if (_flashBitmap) {
        _flashBitmap->set_x(0);
        _flashBitmap->set_y(0);
    }
}

void OrbBlitTarget::checkResize() {
    const auto& c = camera;
    if (_buffer && (c.width != _buffer->get_width() || c.height != _buffer->get_height())) {
        // The cache entry that wraps the old surface leaves the cache once
        // nothing uses it.
        auto oldGraphic = _screen ? _screen->graphic : nullptr;
        _buffer = std::make_shared<BitmapData>(c.width, c.height, true, 0);
        if (_screen) {
            _screen->set_pixels(_buffer);
            _screen->origin->set(0, 0);
        }
        if (_flashBitmap) _flashBitmap->set_bitmapData(_buffer);
        if (_flashRect) {
            _flashRect->width = c.width;
            _flashRect->height = c.height;
        }
        _fill = util::OrbDestroyUtil::dispose(_fill);
        _fill = std::make_shared<BitmapData>(c.width, c.height, true, 0);
        if (oldGraphic && OrbG::bitmap) OrbG::bitmap->removeIfNoUse(oldGraphic);
    }
    // Runs even when the size is unchanged, so scale changes since the last call are picked up.
    updateBlitMatrix();
}

void OrbBlitTarget::beginFrame() {
    if (locksBuffers() && _buffer) _buffer->lock();
    // Clears the whole buffer each frame; with alpha blending, the background colour is composited
    // over the old pixels instead of replacing them.
    fill(camera.bgColor, camera.useBgAlphaBlending, 1.0, nullptr);
    if (_screen) _screen->dirty = true;
}

void OrbBlitTarget::endFrame() {
    if (locksBuffers() && _buffer) _buffer->unlock();
    if (_screen) _screen->dirty = true;
}

// The pixels drawn are painted ones, tint included: the colour transform and
// the shader are not applied to them.
void OrbBlitTarget::drawPixels(const FrameRef&, const BitmapRef& pixels, const OrbDrawStates& states) {
    const auto& c = camera;
    if (!pixels || !_buffer) return;
    _helperMatrix.copyFrom(states.matrix);
    if (_useBlitMatrix) {
        // First the object's transform, then the view's.
        _helperMatrix.concat(_blitMatrix);
        _buffer->draw(*pixels, _helperMatrix, std::nullopt, std::nullopt, std::nullopt,
                      states.smoothing || c.antialiasing);
    } else {
        // Without the matrix, only the margin shift is added and the blend mode is passed on; the
        // matrix branch draws with no blend.
        _helperMatrix.translate(-c.viewMarginX, -c.viewMarginY);
        _buffer->draw(*pixels, _helperMatrix, std::nullopt, states.blend, std::nullopt,
                      states.smoothing || c.antialiasing);
    }
}

void OrbBlitTarget::copyPixels(const FrameRef& frame, const BitmapRef& pixels,
                               const stagekit::geom::Rectangle* sourceRect,
                               const stagekit::geom::Point& destPoint, const OrbDrawStates& states) {
    const auto& c = camera;
    if (!_buffer) return;
    if (pixels) {
        if (_useBlitMatrix) {
            _helperMatrix.identity();
            _helperMatrix.translate(destPoint.x, destPoint.y);
            _helperMatrix.concat(_blitMatrix);
            _buffer->draw(*pixels, _helperMatrix, std::nullopt, std::nullopt, std::nullopt,
                          states.smoothing || c.antialiasing);
        } else {
            // Only the margins are truncated; the destination keeps its fraction.
            _helperPoint.x = destPoint.x - runtime::toInt(c.viewMarginX);
            _helperPoint.y = destPoint.y - runtime::toInt(c.viewMarginY);
            // A null source rectangle copies the whole bitmap; for example, destPoint (10.5, 4)
            // with margins of 3.7 lands at (7.5, 1).
            _buffer->copyPixels(*pixels, sourceRect ? *sourceRect : pixels->get_rect(), _helperPoint, nullptr,
                                nullptr, true);
        }
    } else if (frame) {
        // With no pixels, the frame paints itself at the destination as given, with no margin
        // subtracted.
        frame->paint(_buffer, destPoint, true);
    }
}

void OrbBlitTarget::fill(int color, bool blendAlpha, double, std::shared_ptr<stagekit::display::Graphics>) {
    if (!_buffer || !_flashRect) return;
    const auto argb = static_cast<std::uint32_t>(color);
    // With blending, the colour goes into the spare surface first and is copied over the buffer
    // with alpha merged, so a translucent colour tints rather than overwrites.
    if (blendAlpha && _fill) {
        _fill->fillRect(*_flashRect, argb);
        _buffer->copyPixels(*_fill, *_flashRect, _flashPoint, nullptr, nullptr, true);
    } else {
        _buffer->fillRect(*_flashRect, argb);
    }
}

const OrbRenderTarget::QuadsRef& OrbBlitTarget::startQuadBatch(const std::shared_ptr<graphics::OrbGraphic>&,
                                                               const OrbDrawStates&) {
    static const QuadsRef none;
    return none;
}

void OrbBlitTarget::fillEffect(int rgb, double opacity) {
    // Only the low byte of the integer opacity is kept: opacity 128 with rgb 0xFF0000 fills
    // 0x80FF0000, blended over the buffer.
    const auto alpha = static_cast<std::uint32_t>(runtime::toInt(opacity)) & 0xFF;
    fill(runtime::fromUint((alpha << 24) | (static_cast<std::uint32_t>(rgb) & 0xFFFFFF)), true, 1.0, nullptr);
}

}  // namespace orb

namespace orb {

namespace {

// Sprites keep their frame painted into their own pixels, flips, tint and
// clipping baked in, and repaint it whenever it changes; those pixels are
// what the blit target draws, so a frame adds nothing to the matrix.
class OrbBlitSteps final : public OrbRenderSteps {
public:
    constexpr OrbBlitSteps() : OrbRenderSteps(true) {}

    std::unique_ptr<OrbRenderTarget> makeTarget(OrbCamera& camera) const override {
        return std::make_unique<OrbBlitTarget>(camera);
    }
};

// Constant-initialized, so blitSteps points at a finished object before any dynamic initializer
// runs.
constinit const OrbBlitSteps blitStepsOnly;

}  // namespace

const OrbRenderSteps* const OrbRenderTarget::blitSteps = &blitStepsOnly;

}  // namespace orb
