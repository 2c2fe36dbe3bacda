#include "orb/OrbTileTarget.h"

#include <cstdint>

#include "orb/OrbCamera.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/tile/OrbDrawQuadsItem.h"
#include "orb/graphics/tile/OrbDrawTrianglesItem.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "orb/util/OrbDestroyUtil.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Sprite.h"

namespace orb {

using graphics::tile::OrbDrawBaseItem;
using graphics::tile::OrbDrawQuadsItem;
using graphics::tile::OrbDrawTrianglesItem;

namespace {
// The scale mode's factor from game pixels to window pixels.
double sx() { return OrbG::scaleMode ? OrbG::scaleMode->scale->x : 1; }
double sy() { return OrbG::scaleMode ? OrbG::scaleMode->scale->y : 1; }

// Resets each item of a typed chain (newest first, linked through
// nextTyped) and pushes it onto the free list, so the oldest item ends on
// top and the next frame reuses items in order.
template <class Item>
void parkChain(std::shared_ptr<Item> chain, std::shared_ptr<Item>& freeList) {
    while (chain) {
        auto next = std::static_pointer_cast<Item>(std::move(chain->nextTyped));
        chain->reset();
        chain->nextTyped = std::move(freeList);
        freeList = std::move(chain);
        chain = std::move(next);
    }
}

}  // namespace

OrbTileTarget::QuadsRef OrbTileTarget::_storageTilesHead;
OrbTileTarget::TrianglesRef OrbTileTarget::_storageTrianglesHead;

OrbTileTarget::~OrbTileTarget() = default;

void OrbTileTarget::build(stagekit::display::Sprite& clip) {
    _canvas = std::make_shared<stagekit::display::Sprite>();
    clip.addChild(_canvas);
}

void OrbTileTarget::release(const std::shared_ptr<stagekit::display::Sprite>& clip) {
    util::OrbDestroyUtil::removeChild(clip, _canvas);
    if (_canvas) {
        const int n = _canvas->get_numChildren();
        for (int i = 0; i < n; ++i) _canvas->removeChildAt(0);
        _canvas = nullptr;
    }
    if (_headOfDrawStack) clearDrawStack();
}

stagekit::display::DisplayObject* OrbTileTarget::pictureNode() const { return _canvas.get(); }

void OrbTileTarget::placeNodes() {
    const auto& c = camera;
    if (!_canvas) return;
    _canvas->set_x((c.scaleX - c.initialZoom) * (c.width * -0.5) * sx());
    _canvas->set_y((c.scaleY - c.initialZoom) * (c.height * -0.5) * sy());
    _canvas->set_scaleX(c.totalScaleX);
    _canvas->set_scaleY(c.totalScaleY);
}

void OrbTileTarget::beginFrame() {
    if (_canvas) _canvas->get_graphics()->clear();
    const auto bg = static_cast<std::uint32_t>(camera.bgColor);
    fill(static_cast<int>(bg & 0xFFFFFF), camera.useBgAlphaBlending, (bg >> 24) / 255.0, nullptr);
}

void OrbTileTarget::render() {
    const graphics::tile::OrbDrawCanvas onto{.graphics = _canvas ? _canvas->get_graphics().get() : nullptr,
                                             .smoothing = camera.antialiasing};
    // Each batch reads a chain of objects the frame's draw did not touch;
    // the hints walk it one link per batch, three batches ahead.
    for (OrbDrawBaseItem* item = _headOfDrawStack; item; item = item->next) {
        if (OrbDrawBaseItem* n1 = item->next) {
            n1->prefetchShading();
            if (OrbDrawBaseItem* n2 = n1->next) {
                n2->prefetchGraphicParts();
                if (OrbDrawBaseItem* n3 = n2->next) n3->prefetchGraphic();
            }
        }
        item->render(onto);
    }
}

void OrbTileTarget::drawPixels(const FrameRef& frame, const BitmapRef&, const OrbDrawStates& states) {
    const graphics::frames::OrbFrame* f = frame.get();
    if (!f || !f->frame) [[unlikely]]
        return;
    // The newest batch of the frame's own graphic takes the quad, when it is
    // the stack's last item (a quad item is the newest one when it is the
    // last). The batch holds its graphic, so a parent that shares the batch
    // graphic's ownership is that very graphic and alive: no lock of the
    // frame's weak parent is needed to tell. This path only reads, and ends
    // in the quad's append, so it keeps nothing on the stack.
    OrbDrawQuadsItem* head = _headTiles.get();
    if (head && head == _currentDrawItem && head->graphics && !f->parent.owner_before(head->graphics) &&
        !head->graphics.owner_before(f->parent) && head->takes(states)) [[likely]] {
        head->addQuad(*f, states.matrix, states.transform);
        return;
    }
    drawInNewBatch(*f, states);
}

void OrbTileTarget::drawInNewBatch(const graphics::frames::OrbFrame& frame, const OrbDrawStates& states) {
    const auto& item = startQuadBatch(frame.get_parent(), states);
    item->addQuad(frame, states.matrix, states.transform);
}

void OrbTileTarget::copyPixels(const FrameRef& frame, const BitmapRef&, const stagekit::geom::Rectangle*,
                               const stagekit::geom::Point& destPoint, const OrbDrawStates& states) {
    if (!frame || !frame->frame) return;
    _helperMatrix.identity();
    const double ox = frame->offset ? frame->offset->x : 0;
    const double oy = frame->offset ? frame->offset->y : 0;
    _helperMatrix.translate(destPoint.x + ox, destPoint.y + oy);
    const auto& item = startQuadBatch(frame->get_parent(), states);
    item->addQuad(*frame, _helperMatrix, states.transform);
}

void OrbTileTarget::fill(int color, bool, double fxAlpha,
                         std::shared_ptr<stagekit::display::Graphics> graphics) {
    if (fxAlpha == 0) return;
    const auto& c = camera;
    if (!graphics) graphics = _canvas ? _canvas->get_graphics() : nullptr;
    if (!graphics) return;
    graphics->beginFill(static_cast<std::uint32_t>(color) & 0xFFFFFF, fxAlpha);
    graphics->drawRect(c.viewMarginX - 1, c.viewMarginY - 1, c.width - 2 * c.viewMarginX + 2,
                       c.height - 2 * c.viewMarginY + 2);
    graphics->endFill();
}

void OrbTileTarget::fillEffect(int rgb, double opacity) {
    fill(static_cast<int>(static_cast<std::uint32_t>(rgb) & 0xFFFFFF), true, opacity / 255,
         _canvas ? _canvas->get_graphics() : nullptr);
}

const OrbRenderTarget::QuadsRef& OrbTileTarget::startQuadBatch(
    const std::shared_ptr<graphics::OrbGraphic>& graphic, const OrbDrawStates& states) {
    // Only the newest batch can take the quad, so everything is drawn in
    // the order of the calls.
    if (_currentDrawItem && _currentDrawItem == _headTiles.get()) {
        const auto& head = *_headTiles;
        if (head.graphics == graphic && head.takes(states)) return _headTiles;
    }
    const int blending = OrbDrawBaseItem::blendToInt(states.blend);
    std::shared_ptr<OrbDrawQuadsItem> item;
    if (_storageTilesHead) {
        item = std::move(_storageTilesHead);
        _storageTilesHead = std::static_pointer_cast<OrbDrawQuadsItem>(std::move(item->nextTyped));
        item->reset();
    } else {
        item = OrbDrawQuadsItem::make();
    }
    item->graphics = graphic;
    item->colored = OrbDrawQuadsItem::coloredBy(states.transform);
    item->antialiasing = states.smoothing;
    item->hasColorOffsets = OrbDrawQuadsItem::colorOffsetsBy(states.transform);
    item->blending = blending;
    item->blend = states.blend;
    item->shader = states.shader;
    OrbDrawBaseItem* raw = item.get();
    item->nextTyped = std::move(_headTiles);
    _headTiles = std::move(item);
    if (!_headOfDrawStack) _headOfDrawStack = raw;
    if (_currentDrawItem) _currentDrawItem->next = raw;
    _currentDrawItem = raw;
    return _headTiles;
}

void OrbTileTarget::clearDrawStack() {
    parkChain(std::move(_headTiles), _storageTilesHead);
    parkChain(std::move(_headTriangles), _storageTrianglesHead);
    _currentDrawItem = nullptr;
    _headOfDrawStack = nullptr;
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
};

constinit const OrbTileSteps tileStepsOnly;

}  // namespace

const OrbRenderSteps* const OrbRenderTarget::tileSteps = &tileStepsOnly;

}  // namespace orb
