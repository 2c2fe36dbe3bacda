#include "orb/OrbBlitTarget.h"

#include <cstdint>

#include "orb/OrbCamera.h"
#include "orb/OrbSprite.h"
#include "orb/OrbSubState.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "orb/ui/OrbBarImages.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbSpriteUtil.h"
#include "runtime/Int.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Graphics.h"

namespace orb {

using stagekit::display::Bitmap;
using stagekit::display::BitmapData;

namespace {
// The scale mode's factor from game pixels to window pixels.
double sx() { return OrbG::scaleMode ? OrbG::scaleMode->scale->x : 1; }
double sy() { return OrbG::scaleMode ? OrbG::scaleMode->scale->y : 1; }

bool locksBuffers() { return OrbG::cameras && OrbG::cameras->useBufferLocking; }
}  // namespace

void OrbBlitTarget::build() {
    auto& c = camera;
    c.buffer = std::make_shared<BitmapData>(c.width, c.height, true, 0);
    c.screen = OrbSprite::make();
    c.screen->set_pixels(c.buffer);
    c.screen->origin->set(0, 0);
    c._flashBitmap = std::make_shared<Bitmap>(c.buffer);
    c._scrollRect->addChild(c._flashBitmap);
    c._fill = std::make_shared<BitmapData>(c.width, c.height, true, 0);
}

void OrbBlitTarget::release() {
    auto& c = camera;
    util::OrbDestroyUtil::removeChild(c._scrollRect, c._flashBitmap);
    c.screen = util::OrbDestroyUtil::destroy(c.screen);
    c.buffer = nullptr;
    c._flashBitmap = nullptr;
    c._fill = util::OrbDestroyUtil::dispose(c._fill);
}

stagekit::display::DisplayObject* OrbBlitTarget::pictureNode() const { return camera._flashBitmap.get(); }

void OrbBlitTarget::updateBlitMatrix() {
    auto& c = camera;
    c._blitMatrix.identity();
    c._blitMatrix.translate(-c.viewMarginX, -c.viewMarginY);
    c._blitMatrix.scale(c.scaleX, c.scaleY);
    c._useBlitMatrix = c.initialZoom > c.scaleX || c.initialZoom > c.scaleY;
}

void OrbBlitTarget::scaled() {
    auto& c = camera;
    updateBlitMatrix();
    if (c._flashBitmap) {
        c._flashBitmap->set_scaleX(c._useBlitMatrix ? c.initialZoom * sx() : c.totalScaleX);
        c._flashBitmap->set_scaleY(c._useBlitMatrix ? c.initialZoom * sy() : c.totalScaleY);
    }
}

void OrbBlitTarget::placeNodes() {
    if (camera._flashBitmap) {
        camera._flashBitmap->set_x(0);
        camera._flashBitmap->set_y(0);
    }
}

void OrbBlitTarget::checkResize() {
    auto& c = camera;
    if (c.buffer && (c.width != c.buffer->get_width() || c.height != c.buffer->get_height())) {
        // The cache entry that wraps the old surface leaves the cache once
        // nothing uses it.
        auto oldGraphic = c.screen ? c.screen->graphic : nullptr;
        c.buffer = std::make_shared<BitmapData>(c.width, c.height, true, 0);
        if (c.screen) {
            c.screen->set_pixels(c.buffer);
            c.screen->origin->set(0, 0);
        }
        if (c._flashBitmap) c._flashBitmap->set_bitmapData(c.buffer);
        if (c._flashRect) {
            c._flashRect->width = c.width;
            c._flashRect->height = c.height;
        }
        c._fill = util::OrbDestroyUtil::dispose(c._fill);
        c._fill = std::make_shared<BitmapData>(c.width, c.height, true, 0);
        if (oldGraphic && OrbG::bitmap) OrbG::bitmap->removeIfNoUse(oldGraphic);
    }
    updateBlitMatrix();
}

void OrbBlitTarget::beginFrame() {
    auto& c = camera;
    checkResize();
    if (locksBuffers() && c.buffer) c.buffer->lock();
    fill(c.bgColor, c.useBgAlphaBlending, 1.0, nullptr);
    if (c.screen) c.screen->dirty = true;
}

void OrbBlitTarget::endFrame() {
    auto& c = camera;
    if (locksBuffers() && c.buffer) c.buffer->unlock();
    if (c.screen) c.screen->dirty = true;
}

// The pixels drawn are painted ones, tint included: the colour transform and
// the shader are not applied to them.
void OrbBlitTarget::drawPixels(const FrameRef&, const BitmapRef& pixels, const OrbDrawStates& states) {
    auto& c = camera;
    if (!pixels || !c.buffer) return;
    c._helperMatrix.copyFrom(states.matrix);
    if (c._useBlitMatrix) {
        // First the object's transform, then the view's.
        c._helperMatrix.concat(c._blitMatrix);
        c.buffer->draw(*pixels, c._helperMatrix, std::nullopt, std::nullopt, std::nullopt,
                       states.smoothing || c.antialiasing);
    } else {
        c._helperMatrix.translate(-c.viewMarginX, -c.viewMarginY);
        c.buffer->draw(*pixels, c._helperMatrix, std::nullopt, states.blend, std::nullopt,
                       states.smoothing || c.antialiasing);
    }
}

void OrbBlitTarget::copyPixels(const FrameRef& frame, const BitmapRef& pixels,
                               const stagekit::geom::Rectangle* sourceRect,
                               const stagekit::geom::Point& destPoint, const OrbDrawStates& states) {
    auto& c = camera;
    if (!c.buffer) return;
    if (pixels) {
        if (c._useBlitMatrix) {
            c._helperMatrix.identity();
            c._helperMatrix.translate(destPoint.x, destPoint.y);
            c._helperMatrix.concat(c._blitMatrix);
            c.buffer->draw(*pixels, c._helperMatrix, std::nullopt, std::nullopt, std::nullopt,
                           states.smoothing || c.antialiasing);
        } else {
            // Only the margins are truncated; the destination keeps its fraction.
            c._helperPoint.x = destPoint.x - runtime::toInt(c.viewMarginX);
            c._helperPoint.y = destPoint.y - runtime::toInt(c.viewMarginY);
            c.buffer->copyPixels(*pixels, sourceRect ? *sourceRect : pixels->get_rect(), c._helperPoint,
                                 nullptr, nullptr, true);
        }
    } else if (frame) {
        frame->paint(c.buffer, destPoint, true);
    }
}

void OrbBlitTarget::fill(int color, bool blendAlpha, double, std::shared_ptr<stagekit::display::Graphics>) {
    auto& c = camera;
    if (!c.buffer || !c._flashRect) return;
    const auto argb = static_cast<std::uint32_t>(color);
    if (blendAlpha && c._fill) {
        c._fill->fillRect(*c._flashRect, argb);
        c.buffer->copyPixels(*c._fill, *c._flashRect, c._flashPoint, nullptr, nullptr, true);
    } else {
        c.buffer->fillRect(*c._flashRect, argb);
    }
}

void OrbBlitTarget::fillEffect(int rgb, double opacity) {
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

    void spriteMade(OrbSprite& sprite) const override { sprite.set_useFramePixels(true); }
    // Painted pixels are what this method draws: they are always kept.
    bool setUseFramePixels(OrbSprite& sprite, bool) const override { return sprite.useFramePixels = true; }
    void frameChanged(OrbSprite& sprite) const override {
        sprite.dirty = true;
        sprite.updateFramePixels();
    }
    void paintFrame(bool, const std::function<void()>& paint) const override { paint(); }
    void drawFrame(OrbSprite& sprite, bool force) const override {
        if (!force && !sprite.dirty) return;
        sprite.dirty = true;
        sprite.calcFrame(false);
    }
    void framePainted(OrbSprite&) const override {}
    bool isSimpleRender(OrbSprite& sprite, const CameraRef& camera) const override {
        return sprite.isSimpleRenderBlit(camera);
    }
    void stamped(OrbSprite& sprite) const override {
        sprite.dirty = true;
        sprite.calcFrame(false);
    }

    void frameMade(graphics::frames::OrbFrame&) const override {}
    void cacheFrameMatrix(graphics::frames::OrbFrame&) const override {}

    const ui::OrbBarImages& barImages() const override { return ui::OrbBarImages::painted(); }
    void paintForPixelTest(OrbSprite&) const override {}
    int bakedRotations(int asked) const override { return asked; }
    std::shared_ptr<system::OrbBGSprite> makeBackgroundSprite() const override { return nullptr; }
    void drawBackground(OrbSubState& state) const override {
        if (auto cams = state.get_cameras()) {
            for (std::size_t i = 0; i < cams->size(); ++i) {
                if (auto c = (*cams)[i]) c->fill(state._bgColor);
            }
        }
    }
    void cameraRemoved(std::vector<CameraRef>&) const override {}
    stagekit::display::Graphics* debugGraphics() const override {
        auto& gfx = util::OrbSpriteUtil::flashGfx();
        gfx.clear();
        return &gfx;
    }
    void showDebugGraphics() const override {
        if (!OrbG::camera || !OrbG::camera->buffer) return;
        OrbG::camera->buffer->draw(util::OrbSpriteUtil::flashGfxSprite());
    }
    // Triangles are drawn only where quads are batched.
    void renderTriangles(graphics::tile::OrbDrawTrianglesItem&, OrbCamera&) const override {}
};

constinit const OrbBlitSteps blitStepsOnly;

}  // namespace

const OrbRenderSteps* const OrbRenderTarget::blitSteps = &blitStepsOnly;

}  // namespace orb
