#include "orb/OrbTileTarget.h"

#include <cstdint>

#include "orb/OrbCamera.h"
#include "orb/OrbSprite.h"
#include "orb/OrbSubState.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/graphics/tile/OrbDrawQuadsItem.h"
#include "orb/graphics/tile/OrbDrawTrianglesItem.h"
#include "orb/system/OrbBGSprite.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "orb/ui/OrbBarImages.h"
#include "orb/util/OrbDestroyUtil.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Sprite.h"

namespace orb {

using graphics::tile::OrbDrawBaseItem;
using graphics::tile::OrbDrawItemType;
using graphics::tile::OrbDrawQuadsItem;

namespace {
// The scale mode's factor from game pixels to window pixels.
double sx() { return OrbG::scaleMode ? OrbG::scaleMode->scale->x : 1; }
double sy() { return OrbG::scaleMode ? OrbG::scaleMode->scale->y : 1; }

}  // namespace

void OrbTileTarget::build() {
    camera.canvas = std::make_shared<stagekit::display::Sprite>();
    camera._scrollRect->addChild(camera.canvas);
}

void OrbTileTarget::release() {
    auto& c = camera;
    util::OrbDestroyUtil::removeChild(c._scrollRect, c.canvas);
    if (c.canvas) {
        const int n = c.canvas->get_numChildren();
        for (int i = 0; i < n; ++i) c.canvas->removeChildAt(0);
        c.canvas = nullptr;
    }
    if (c._headOfDrawStack) c.clearDrawStack();
}

stagekit::display::DisplayObject* OrbTileTarget::pictureNode() const { return camera.canvas.get(); }

void OrbTileTarget::placeNodes() {
    auto& c = camera;
    if (!c.canvas) return;
    c.canvas->set_x((c.scaleX - c.initialZoom) * (c.width * -0.5) * sx());
    c.canvas->set_y((c.scaleY - c.initialZoom) * (c.height * -0.5) * sy());
    c.canvas->set_scaleX(c.totalScaleX);
    c.canvas->set_scaleY(c.totalScaleY);
}

void OrbTileTarget::beginFrame() {
    auto& c = camera;
    c.clearDrawStack();
    if (c.canvas) c.canvas->get_graphics()->clear();
    const auto bg = static_cast<std::uint32_t>(c.bgColor);
    fill(static_cast<int>(bg & 0xFFFFFF), c.useBgAlphaBlending, (bg >> 24) / 255.0, nullptr);
}

void OrbTileTarget::render() {
    // Each batch reads a chain of objects the frame's draw did not touch;
    // the hints walk it one link per batch, three batches ahead.
    for (OrbDrawBaseItem* item = camera._headOfDrawStack; item; item = item->next) {
        if (OrbDrawBaseItem* n1 = item->next) {
            n1->prefetchShading();
            if (OrbDrawBaseItem* n2 = n1->next) {
                n2->prefetchGraphicParts();
                if (OrbDrawBaseItem* n3 = n2->next) n3->prefetchGraphic();
            }
        }
        item->render(camera);
    }
}

void OrbTileTarget::drawPixels(const FrameRef& frame, const BitmapRef&, const OrbDrawStates& states) {
    if (!frame || !frame->frame) return;
    auto& c = camera;
    // The newest batch of the frame's own graphic takes the quad. The batch
    // holds its graphic, so a parent that shares the batch graphic's
    // ownership is that very graphic and alive: no lock of the frame's
    // weak parent is needed to tell.
    if (c._currentDrawItem && c._currentDrawItem->type == OrbDrawItemType::TILES) {
        auto& head = *c._headTiles;
        if (head.graphics && !frame->parent.owner_before(head.graphics) &&
            !head.graphics.owner_before(frame->parent) && head.takes(states)) {
            head.addQuad(*frame, states.matrix, states.transform);
            return;
        }
    }
    const auto& item = c.startQuadBatch(frame->get_parent(), states);
    item->addQuad(*frame, states.matrix, states.transform);
}

void OrbTileTarget::copyPixels(const FrameRef& frame, const BitmapRef&, const stagekit::geom::Rectangle*,
                               const stagekit::geom::Point& destPoint, const OrbDrawStates& states) {
    if (!frame || !frame->frame) return;
    auto& c = camera;
    c._helperMatrix.identity();
    const double ox = frame->offset ? frame->offset->x : 0;
    const double oy = frame->offset ? frame->offset->y : 0;
    c._helperMatrix.translate(destPoint.x + ox, destPoint.y + oy);
    const auto& item = c.startQuadBatch(frame->get_parent(), states);
    item->addQuad(*frame, c._helperMatrix, states.transform);
}

void OrbTileTarget::fill(int color, bool, double fxAlpha,
                         std::shared_ptr<stagekit::display::Graphics> graphics) {
    if (fxAlpha == 0) return;
    auto& c = camera;
    if (!graphics) graphics = c.canvas ? c.canvas->get_graphics() : nullptr;
    if (!graphics) return;
    graphics->beginFill(static_cast<std::uint32_t>(color) & 0xFFFFFF, fxAlpha);
    graphics->drawRect(c.viewMarginX - 1, c.viewMarginY - 1, c.width - 2 * c.viewMarginX + 2,
                       c.height - 2 * c.viewMarginY + 2);
    graphics->endFill();
}

void OrbTileTarget::fillEffect(int rgb, double opacity) {
    fill(static_cast<int>(static_cast<std::uint32_t>(rgb) & 0xFFFFFF), true, opacity / 255,
         camera.canvas ? camera.canvas->get_graphics() : nullptr);
}

}  // namespace orb

namespace orb {

namespace {

// Sprites draw their frames as quads, turned and flipped by the matrix, and
// paint pixels of themselves only when asked to (useFramePixels, a pixel
// test): those pixels then get a graphic of their own to be drawn from.
class OrbTileSteps final : public OrbRenderSteps {
public:
    constexpr OrbTileSteps() : OrbRenderSteps(false) {}

    std::unique_ptr<OrbRenderTarget> makeTarget(OrbCamera& camera) const override {
        return std::make_unique<OrbTileTarget>(camera);
    }

    void spriteMade(OrbSprite& sprite) const override { sprite.set_useFramePixels(false); }
    bool setUseFramePixels(OrbSprite& sprite, bool value) const override {
        if (value == sprite.useFramePixels) return value;
        sprite.useFramePixels = value;
        sprite.set_frame(sprite.frame);
        if (value) sprite.updateFramePixels();
        return value;
    }
    void frameChanged(OrbSprite&) const override {}
    void paintFrame(bool runOnCpp, const std::function<void()>& paint) const override {
        if (runOnCpp) paint();
    }
    void drawFrame(OrbSprite& sprite, bool) const override {
        sprite.dirty = true;
        sprite.calcFrame(true);
    }
    void framePainted(OrbSprite& sprite) const override {
        if (!sprite.useFramePixels || !sprite.framePixels) return;
        sprite._frameGraphic = util::OrbDestroyUtil::destroy(sprite._frameGraphic);
        sprite._frameGraphic =
            graphics::OrbGraphic::fromBitmapData(sprite.framePixels, false, std::nullopt, false);
        if (auto image = sprite._frameGraphic->get_imageFrame())
            if (auto f = image->get_frame()) sprite._frame = f->copyTo(sprite._frame);
    }
    bool isSimpleRender(OrbSprite&, const CameraRef&) const override { return false; }
    void stamped(OrbSprite&) const override {}

    void frameMade(graphics::frames::OrbFrame& frame) const override {
        frame.tileMatrix = graphics::frames::OrbFrame::Matrix6{0, 0, 0, 0, 0, 0};
    }
    void cacheFrameMatrix(graphics::frames::OrbFrame& frame) const override { frame.cacheTileMatrix(); }

    const ui::OrbBarImages& barImages() const override { return ui::OrbBarImages::batched(); }
    void paintForPixelTest(OrbSprite& sprite) const override { sprite.drawFrame(true); }
    int bakedRotations(int) const override { return 0; }
    // A fill would land under everything the frame draws: a one-pixel
    // sprite's quad paints the background in its turn.
    std::shared_ptr<system::OrbBGSprite> makeBackgroundSprite() const override {
        return system::OrbBGSprite::make();
    }
    void drawBackground(OrbSubState& state) const override {
        if (state._bgSprite) state._bgSprite->draw();
    }
    // The cameras' IDs key the batches: they follow the list.
    void cameraRemoved(std::vector<CameraRef>& cameras) const override {
        for (std::size_t i = 0; i < cameras.size(); ++i) cameras[i]->ID = static_cast<int>(i);
    }
    stagekit::display::Graphics* debugGraphics() const override { return nullptr; }
    void showDebugGraphics() const override {}
    void renderTriangles(graphics::tile::OrbDrawTrianglesItem& item, OrbCamera& camera) const override {
        item.renderOnCanvas(camera);
    }
};

constinit const OrbTileSteps tileStepsOnly;

}  // namespace

const OrbRenderSteps* const OrbRenderTarget::tileSteps = &tileStepsOnly;

}  // namespace orb
