// Quad batches: what one quad lays into the per-vertex buffers, how a batch
// renders into the camera's canvas and how reset empties it for reuse.
#include "orb/graphics/tile/OrbDrawQuadsItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbRect.h"
#include "orb/util/OrbColorTransformUtil.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/geom/ColorTransform.h"
#include "tests/orb/CameraTargets.h"

using orb::OrbCamera;
using orb::OrbG;
using orb::graphics::OrbGraphic;
using orb::graphics::frames::OrbFrame;
using orb::graphics::tile::OrbDrawBaseItem;
using orb::graphics::tile::OrbDrawItemType;
using orb::graphics::tile::OrbDrawQuadsItem;
using orb::math::OrbMatrix;
using stagekit::display::BitmapData;
using stagekit::geom::ColorTransform;
namespace gfx = stagekit::display::gfx;

namespace {

// Each test gets a 16 × 8 opaque red graphic, a frame cutting 4 × 5 at (2, 3) from it, a 64 × 32
// camera, and drawCalls set to 0 so each test counts only its own renders.
class OrbDrawQuadsItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
        graphic = OrbGraphic::make(std::nullopt, std::make_shared<BitmapData>(16, 8, true, 0xFFFF0000));
        frame = OrbFrame::make(graphic);
        frame->set_frame(orb::math::OrbRect::get(2, 3, 4, 5));
        camera = OrbCamera::make(0, 0, 64, 32);
        OrbDrawBaseItem::drawCalls = 0;
    }
    void TearDown() override { camera->destroy(); }

    // colored makes addQuad write per-vertex multiplier and offset arrays for this batch.
    std::shared_ptr<OrbDrawQuadsItem> coloredItem() {
        auto item = OrbDrawQuadsItem::make();
        item->graphics = graphic;
        item->colored = true;
        return item;
    }

    // The commands render writes into the camera's canvas.
    const std::vector<stagekit::display::GraphicsCommand>& commands() {
        return camera->canvas()->get_graphics()->commands();
    }

    std::shared_ptr<OrbGraphic> graphic;
    std::shared_ptr<OrbFrame> frame;
    std::shared_ptr<OrbCamera> camera;
};

TEST_F(OrbDrawQuadsItemTest, ANewItemIsAnEmptyQuadBatch) {
    auto item = OrbDrawQuadsItem::make();
    EXPECT_EQ(item->type, OrbDrawItemType::TILES);
    EXPECT_FALSE(item->colored || item->hasColorOffsets || item->antialiasing);
    EXPECT_EQ(item->blending, 0);
    EXPECT_FALSE(item->blend.has_value());
    EXPECT_TRUE(item->rects.empty() && item->transforms.empty() && item->alphas.empty());
    EXPECT_FALSE(item->colorMultipliers.has_value());
    EXPECT_FALSE(item->colorOffsets.has_value());
}

TEST_F(OrbDrawQuadsItemTest, OneQuadWithoutColourTransform) {
    auto item = OrbDrawQuadsItem::make();
    item->graphics = graphic;
    // One quad adds its frame's four rectangle numbers, the matrix's six entries and one alpha for
    // each of its four vertices.
    item->addQuad(*frame, OrbMatrix(2, 0.5, -0.5, 3, 10, 20));
    EXPECT_EQ(item->rects, (std::vector<double>{2, 3, 4, 5}));
    EXPECT_EQ(item->transforms, (std::vector<double>{2, 0.5, -0.5, 3, 10, 20}));
    EXPECT_EQ(item->alphas, (std::vector<double>{1, 1, 1, 1}));
    EXPECT_FALSE(item->colorMultipliers.has_value());
    EXPECT_FALSE(item->colorOffsets.has_value());
    // A transform that changes only the alpha adds no colour data.
    ColorTransform alphaOnly(1, 1, 1, 0.25);
    item->addQuad(*frame, OrbMatrix(), &alphaOnly);
    // The second quad adds four alphas of 0.25, and the buffers grow to 2 × 4 rectangle numbers
    // and 2 × 6 matrix entries.
    EXPECT_EQ(item->alphas, (std::vector<double>{1, 1, 1, 1, 0.25, 0.25, 0.25, 0.25}));
    EXPECT_EQ(item->rects.size(), 8u);
    EXPECT_EQ(item->transforms.size(), 12u);
    EXPECT_FALSE(item->colorMultipliers.has_value());
}

TEST_F(OrbDrawQuadsItemTest, PerVertexColoursOfAColouredBatch) {
    auto item = coloredItem();
    // Per vertex this gives multipliers {0.5, 1, 1, 1} and offsets {0, 0, 0, 10}. The 0.75 alpha
    // multiplier goes to alphas, and the multiplier array's alpha slot holds 1.
    ColorTransform t(0.5, 1, 1, 0.75, 0, 0, 0, 10);
    item->addQuad(*frame, OrbMatrix(), &t);
    // Without a transform a coloured batch gets the identity per vertex.
    item->addQuad(*frame, OrbMatrix());
    std::vector<double> mult, off;
    for (int v = 0; v < 4; ++v) {
        mult.insert(mult.end(), {0.5, 1, 1, 1});
        off.insert(off.end(), {0, 0, 0, 10});
    }
    for (int v = 0; v < 4; ++v) {
        mult.insert(mult.end(), {1, 1, 1, 1});
        off.insert(off.end(), {0, 0, 0, 0});
    }
    ASSERT_TRUE(item->colorMultipliers && item->colorOffsets);
    EXPECT_EQ(*item->colorMultipliers, mult);
    EXPECT_EQ(*item->colorOffsets, off);
    EXPECT_EQ(item->alphas, (std::vector<double>{0.75, 0.75, 0.75, 0.75, 1, 1, 1, 1}));
}

// reset clears the graphic, antialiasing and both links, and empties the buffers while keeping
// their capacity. The next batch therefore writes into the same memory.
TEST_F(OrbDrawQuadsItemTest, ResetEmptiesTheBuffersAndKeepsTheirStorage) {
    auto item = coloredItem();
    item->antialiasing = true;
    item->blend = stagekit::display::BlendMode::ADD;
    item->nextTyped = OrbDrawQuadsItem::make();
    for (int i = 0; i < 50; ++i) item->addQuad(*frame, OrbMatrix());
    // These pointers are saved to check after reset that the storage was reused.
    const auto* rectsData = item->rects.data();
    const auto* multData = item->colorMultipliers->data();
    item->reset();
    EXPECT_EQ(item->graphics, nullptr);
    EXPECT_FALSE(item->antialiasing);
    EXPECT_EQ(item->nextTyped, nullptr);
    EXPECT_EQ(item->next, nullptr);
    // The settings the camera writes again survive.
    EXPECT_TRUE(item->colored);
    EXPECT_EQ(item->blend, stagekit::display::BlendMode::ADD);
    EXPECT_TRUE(item->rects.empty() && item->transforms.empty() && item->alphas.empty());
    ASSERT_TRUE(item->colorMultipliers && item->colorOffsets);
    EXPECT_TRUE(item->colorMultipliers->empty() && item->colorOffsets->empty());
    // Refilled from index 0 into the same memory.
    item->graphics = graphic;
    ColorTransform t(0.5);
    item->addQuad(*frame, OrbMatrix(), &t);
    EXPECT_EQ(item->rects.data(), rectsData);
    EXPECT_EQ(item->colorMultipliers->data(), multData);
    EXPECT_EQ((*item->colorMultipliers)[0], 0.5);
    // One quad gives 4 vertices × 4 channels = 16 multipliers.
    EXPECT_EQ(item->colorMultipliers->size(), 16u);
}

// render records three commands: a blend override, a shader fill and the quads. It counts one draw
// call however many quads the batch holds.
TEST_F(OrbDrawQuadsItemTest, RenderIssuesBlendFillAndQuadsAndCountsOneCall) {
    auto item = OrbDrawQuadsItem::make();
    item->graphics = graphic;
    item->addQuad(*frame, OrbMatrix(1, 0, 0, 1, 5, 6));
    item->addQuad(*frame, OrbMatrix(1, 0, 0, 1, 7, 8));
    item->render(orb::testing::drawCanvas(*camera));
    EXPECT_EQ(OrbDrawBaseItem::drawCalls, 1);
    const auto& cmds = commands();
    ASSERT_EQ(cmds.size(), 3u);
    const auto* blend = std::get_if<gfx::OverrideBlendMode>(&cmds[0]);
    ASSERT_TRUE(blend);
    // The item has no blend mode, so the override carries none.
    EXPECT_FALSE(blend->blendMode.has_value());
    const auto* fill = std::get_if<gfx::BeginShaderFill>(&cmds[1]);
    ASSERT_TRUE(fill);
    EXPECT_FALSE(fill->matrix.has_value());
    // Neither colour nor alpha: the graphic shader's plain variant draws it.
    EXPECT_EQ(fill->snapshot->shader, graphic->shader->forBatch(false, true));
    const auto* quads = std::get_if<gfx::DrawQuads>(&cmds[2]);
    ASSERT_TRUE(quads);
    EXPECT_EQ(quads->rects, (std::vector<double>{2, 3, 4, 5, 2, 3, 4, 5}));
    EXPECT_TRUE(quads->indices.empty());
    EXPECT_EQ(quads->transforms, (std::vector<double>{1, 0, 0, 1, 5, 6, 1, 0, 0, 1, 7, 8}));
    ASSERT_TRUE(quads->snapshot);
    // An uncoloured batch whose alphas are all 1 records no alpha array.
    EXPECT_TRUE(quads->snapshot->value("alpha").empty());
    EXPECT_EQ(quads->snapshot->value("hasTransform"), (std::vector<double>{1}));
    EXPECT_EQ(quads->snapshot->value("hasColorTransform"), (std::vector<double>{0}));
    ASSERT_TRUE(quads->snapshot->input("bitmap"));
    EXPECT_EQ(quads->snapshot->input("bitmap")->bitmap, graphic->bitmap);
    EXPECT_EQ(quads->snapshot->input("bitmap")->filter, stagekit::display::ShaderFilter::NEAREST);
}

// Filtering is LINEAR when either the camera or the item has antialiasing on, and NEAREST only
// when both are off.
TEST_F(OrbDrawQuadsItemTest, FilteringFollowsTheCameraOrTheItem) {
    struct Case {
        bool camera, item;
        stagekit::display::ShaderFilter filter;
    } cases[] = {
        {false, false, stagekit::display::ShaderFilter::NEAREST},
        {true, false, stagekit::display::ShaderFilter::LINEAR},
        {false, true, stagekit::display::ShaderFilter::LINEAR},
        {true, true, stagekit::display::ShaderFilter::LINEAR},
    };
    for (const auto& c : cases) {
        // Clearing the canvas makes back() this case's quads.
        camera->canvas()->get_graphics()->clear();
        camera->antialiasing = c.camera;
        auto item = OrbDrawQuadsItem::make();
        item->graphics = graphic;
        item->antialiasing = c.item;
        item->addQuad(*frame, OrbMatrix());
        item->render(orb::testing::drawCanvas(*camera));
        const auto* quads = std::get_if<gfx::DrawQuads>(&commands().back());
        ASSERT_TRUE(quads);
        EXPECT_EQ(quads->snapshot->input("bitmap")->filter, c.filter) << c.camera << c.item;
    }
}

// The item's own shader replaces the graphic's. The colour arrays are passed as the
// colorMultiplier and colorOffset values, and the item's blend mode is passed in the override
// command.
TEST_F(OrbDrawQuadsItemTest, ColouredBatchHandsItsArraysToTheShaderAndAnOwnShaderWins) {
    auto own = orb::graphics::tile::OrbGraphicsShader::make();
    auto item = coloredItem();
    item->hasColorOffsets = true;
    item->shader = own;
    item->blend = stagekit::display::BlendMode::MULTIPLY;
    ColorTransform t(0.5, 0.25, 1, 1, 0, 0, 0, 10);
    item->addQuad(*frame, OrbMatrix(), &t);
    item->render(orb::testing::drawCanvas(*camera));
    const auto& cmds = commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(std::get<gfx::OverrideBlendMode>(cmds[0]).blendMode, stagekit::display::BlendMode::MULTIPLY);
    const auto& q = std::get<gfx::DrawQuads>(cmds[2]);
    EXPECT_EQ(q.snapshot->shader, own);
    EXPECT_EQ(q.snapshot->value("colorMultiplier"), *item->colorMultipliers);
    EXPECT_EQ(q.snapshot->value("colorOffset"), *item->colorOffsets);
    EXPECT_EQ(q.snapshot->value("hasColorTransform"), (std::vector<double>{1}));
    // The graphic's own shader was not touched.
    EXPECT_FALSE(graphic->shader->alpha->value.has_value());
}

TEST_F(OrbDrawQuadsItemTest, TheCanvasRecordsTheBatchArraysWithoutCopyingThem) {
    auto item = coloredItem();
    const ColorTransform tint(0.5, 1, 1, 0.5);
    for (int i = 0; i < 20; ++i) item->addQuad(*frame, OrbMatrix(1, 0, 0, 1, i, 0), &tint);
    item->render(orb::testing::drawCanvas(*camera));
    const auto& q = std::get<gfx::DrawQuads>(commands().back());
    // One storage for the item and the command.
    EXPECT_EQ(q.rects.data(), item->rects.data());
    EXPECT_EQ(q.transforms.data(), item->transforms.data());
    EXPECT_EQ(q.snapshot->value("alpha").data(), item->alphas.data());
    EXPECT_EQ(q.snapshot->value("colorMultiplier").data(), item->colorMultipliers->data());
    // The fill and the quads were recorded with one snapshot.
    EXPECT_EQ(std::get<gfx::BeginShaderFill>(commands()[commands().size() - 2]).snapshot, q.snapshot);

    // Refilled while the canvas still holds the batch: the command keeps
    // what it recorded.
    const auto* storage = item->rects.data();
    // The canvas still holds the arrays, so after reset addQuad must move to new storage. The
    // recorded 20 quads stay whole: 20 × 6 = 120 matrix entries, 20 × 4 = 80 alphas, and entry 4
    // keeps the first quad's tx of 0.
    item->reset();
    item->graphics = graphic;
    item->addQuad(*frame, OrbMatrix(1, 0, 0, 1, 99, 0), &tint);
    EXPECT_EQ(q.transforms.size(), 120u);
    EXPECT_EQ(q.transforms[4], 0);
    EXPECT_EQ(q.snapshot->value("alpha").size(), 80u);
    EXPECT_EQ(item->transforms[4], 99);
    EXPECT_NE(item->rects.data(), storage);

    // Once the canvas has dropped its commands the item writes in place.
    item->render(orb::testing::drawCanvas(*camera));
    const auto* kept = item->rects.data();
    // Clearing the canvas drops its hold on the arrays, so after reset the item refills the
    // storage it kept and holds it alone.
    camera->canvas()->get_graphics()->clear();
    item->reset();
    item->graphics = graphic;
    item->addQuad(*frame, OrbMatrix(), &tint);
    EXPECT_EQ(item->rects.data(), kept);
    EXPECT_FALSE(item->rects.shared());
}

TEST_F(OrbDrawQuadsItemTest, APlainBatchWritesNoQuadIntoArraysTheCanvasHolds) {
    // A plain batch lays its quads into room its arrays hold alone without
    // checking each array; after render has handed them to the canvas, the
    // next quad goes to storage of the batch's own, reset in between or not.
    for (const bool resetFirst : {false, true}) {
        SCOPED_TRACE(resetFirst ? "reset before the next quad" : "no reset");
        auto item = OrbDrawQuadsItem::make();
        item->graphics = graphic;
        for (int i = 0; i < 20; ++i) item->addQuad(*frame, OrbMatrix(1, 0, 0, 1, i, 0));
        item->render(orb::testing::drawCanvas(*camera));
        const auto& q = std::get<gfx::DrawQuads>(commands().back());
        ASSERT_EQ(q.transforms.data(), item->transforms.data());
        if (resetFirst) {
            item->reset();
            item->graphics = graphic;
        }
        // Two quads are added after render has handed the arrays over.
        item->addQuad(*frame, OrbMatrix(1, 0, 0, 1, 99, 0));
        item->addQuad(*frame, OrbMatrix(1, 0, 0, 1, 98, 0));
        EXPECT_NE(item->transforms.data(), q.transforms.data());
        ASSERT_EQ(q.transforms.size(), 120u);
        // The recorded tx of quad i, at 6i + 4, is still i.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(q.transforms[static_cast<std::size_t>(6 * i + 4)], i);
        const std::size_t n = item->transforms.size();
        // Without reset the item keeps its 20 quads and adds 2, giving 22 × 6 = 132 entries; after
        // reset only 2 × 6 = 12.
        EXPECT_EQ(n, resetFirst ? 12u : 132u);
        // n − 8 is the tx of the first new quad (n − 12 + 4), and n − 2 is the tx of the second (n
        // − 6 + 4).
        EXPECT_EQ(item->transforms[n - 8], 99);
        EXPECT_EQ(item->transforms[n - 2], 98);
        // Each quad adds 4 rectangle numbers and 4 alphas for its 6 matrix entries.
        EXPECT_EQ(item->rects.size(), n / 6 * 4);
        EXPECT_EQ(item->alphas.size(), n / 6 * 4);
        camera->canvas()->get_graphics()->clear();
    }
}

// A subclass of the engine shader, used to check that it is drawn as itself and not as a lighter
// variant.
struct SubclassShader : orb::graphics::tile::OrbGraphicsShader {
    ORB_CLASS(SubclassShader, orb::graphics::tile::OrbGraphicsShader)
};

// PLAIN draws batches with no colour and all alphas 1. ALPHA draws batches with an alpha other
// than 1 or fewer alphas than vertices. FULL draws coloured or offset batches, and a subclass
// shader. PLAIN and ALPHA come from forBatch on the named shader; FULL is the named shader itself.
TEST_F(OrbDrawQuadsItemTest, EachBatchIsDrawnWithTheLightestProgramOfTheSameOutput) {
    using orb::graphics::tile::OrbGraphicsShader;
    using Variant = OrbGraphicsShader::Variant;
    const ColorTransform alphaOnly(1, 1, 1, 0.5), tinted(0.5, 1, 1, 1), offset(1, 1, 1, 1, 0, 0, 10, 0);
    auto subclass = SubclassShader::make();
    auto own = OrbGraphicsShader::make();
    struct Case {
        const char* name;
        const ColorTransform* transform;  // of the batch's second quad
        std::shared_ptr<OrbGraphicsShader> shader;
        bool shortAlphas;  // one alpha removed after the quads were added
        Variant variant;
        bool alphasRecorded;
    } cases[] = {
        {"NoTransform", nullptr, nullptr, false, Variant::PLAIN, false},
        {"AlphaOnly", &alphaOnly, nullptr, false, Variant::ALPHA, true},
        {"AVertexWithoutAlpha", nullptr, nullptr, true, Variant::ALPHA, true},
        {"Multiplier", &tinted, nullptr, false, Variant::FULL, true},
        {"Offset", &offset, nullptr, false, Variant::FULL, true},
        {"OwnEngineShader", nullptr, own, false, Variant::PLAIN, false},
        {"SubclassIsItsOwn", nullptr, subclass, false, Variant::FULL, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera->canvas()->get_graphics()->clear();
        auto item = OrbDrawQuadsItem::make();
        item->graphics = graphic;
        item->shader = c.shader;
        // colored is set only for the tint, whose red multiplier is 0.5. hasColorOffsets is set
        // only for the offset, whose blue offset is 10. The alpha-only transform sets neither.
        item->colored = c.transform && c.transform->redMultiplier != 1;
        item->hasColorOffsets = c.transform && c.transform->blueOffset != 0;
        item->addQuad(*frame, OrbMatrix());
        item->addQuad(*frame, OrbMatrix(), c.transform);
        // Leaves the last vertex without an alpha.
        if (c.shortAlphas) item->alphas.pop_back();
        item->render(orb::testing::drawCanvas(*camera));
        const auto* quads = std::get_if<gfx::DrawQuads>(&commands().back());
        ASSERT_TRUE(quads && quads->snapshot);
        auto* used = dynamic_cast<OrbGraphicsShader*>(quads->snapshot->shader.get());
        ASSERT_TRUE(used);
        EXPECT_EQ(used->variant, c.variant);
        // The named shader is the item's own when given, otherwise the graphic's.
        const auto& base = c.shader ? c.shader : graphic->shader;
        if (c.variant == Variant::FULL) {
            EXPECT_EQ(used, base.get());
        } else {
            EXPECT_NE(used, base.get());
            // Made once and kept for the next batch.
            EXPECT_EQ(used, base->forBatch(false, c.variant == Variant::PLAIN).get());
        }
        EXPECT_EQ(!quads->snapshot->value("alpha").empty(), c.alphasRecorded);
        if (c.alphasRecorded) {
            EXPECT_EQ(quads->snapshot->value("alpha"), item->alphas);
        }
        EXPECT_EQ(quads->snapshot->input("bitmap")->bitmap, graphic->bitmap);
        EXPECT_EQ(quads->snapshot->value("hasTransform"), (std::vector<double>{1}));
        // The named shader holds the two switches of its last batch whichever
        // program drew it.
        ASSERT_TRUE(base->hasTransform && base->hasColorTransform);
        EXPECT_EQ(base->hasTransform->value, (std::optional<std::vector<bool>>{{true}}));
        EXPECT_EQ(base->hasColorTransform->value,
                  (std::optional<std::vector<bool>>{{item->colored || item->hasColorOffsets}}));
    }
    // A shader whose sources were changed after it was made has no variants.
    own->glFragmentSource = "uniform sampler2D bitmap; void main() {}";
    EXPECT_EQ(own->forBatch(false, true), own);
    // A variant is its own variant.
    auto plain = graphic->shader->forBatch(false, true);
    EXPECT_EQ(plain->forBatch(false, false), plain);
}

// Each of three batches must draw nothing and count no call: one empty, one whose graphic was
// destroyed after its quad was added, and one with no graphic.
TEST_F(OrbDrawQuadsItemTest, NothingToDrawDrawsNothingAndCountsNoCall) {
    // An empty batch.
    auto empty = OrbDrawQuadsItem::make();
    empty->graphics = graphic;
    empty->render(orb::testing::drawCanvas(*camera));
    // A batch whose graphic was destroyed after the quad was added: its
    // bitmap is disposed and its shader gone.
    auto stale = OrbDrawQuadsItem::make();
    stale->graphics = OrbGraphic::make(std::nullopt, std::make_shared<BitmapData>(4, 4, true, 0xFFFFFFFF));
    auto staleFrame = OrbFrame::make(stale->graphics);
    staleFrame->set_frame(orb::math::OrbRect::get(0, 0, 4, 4));
    stale->addQuad(*staleFrame, OrbMatrix());
    stale->graphics->destroy();
    stale->render(orb::testing::drawCanvas(*camera));
    // A batch without graphic.
    auto orphan = OrbDrawQuadsItem::make();
    orphan->addQuad(*frame, OrbMatrix());
    orphan->render(orb::testing::drawCanvas(*camera));
    EXPECT_EQ(OrbDrawBaseItem::drawCalls, 0);
    EXPECT_TRUE(commands().empty());
}

// A chain of 500,000 items is released when head drops; releasing it one call deep per link could
// overflow the stack.
TEST(OrbDrawBaseItem, ALongChainIsReleasedWithoutDeepRecursion) {
    std::shared_ptr<OrbDrawBaseItem> head;
    for (int i = 0; i < 500000; ++i) {
        auto item = OrbDrawQuadsItem::make();
        item->nextTyped = std::move(head);
        head = std::move(item);
    }
    // A chain still held elsewhere is left alone.
    auto middle = head->nextTyped->nextTyped;
    head = nullptr;
    // Only this local holds middle, so every item ahead of it was freed while middle and its chain
    // stayed.
    EXPECT_EQ(middle.use_count(), 1);
    ASSERT_TRUE(middle->nextTyped);
    middle = nullptr;
}

// blendToInt gives 0 for no mode and for each mode up to SUBTRACT.
TEST(OrbDrawBaseItem, BlendToIntIsZeroForEveryMode) {
    EXPECT_EQ(OrbDrawBaseItem::blendToInt(std::nullopt), 0);
    for (int m = 0; m <= static_cast<int>(stagekit::display::BlendMode::SUBTRACT); ++m)
        EXPECT_EQ(OrbDrawBaseItem::blendToInt(static_cast<stagekit::display::BlendMode>(m)), 0);
}

}  // namespace

// A batch's two colour keys are read off the numbers' bits: they must say
// what the colour helpers say for every kind of number, the signed zeros,
// NaN, the smallest and largest numbers and the neighbours of 1 included.
TEST(OrbDrawQuadsItem, ColourKeysAgreeWithTheColourHelpers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double big = std::numeric_limits<double>::infinity();
    const double values[] = {1.0,
                             0.0,
                             -0.0,
                             nan,
                             -nan,
                             tiny,
                             -tiny,
                             big,
                             -big,
                             -1.0,
                             2.0,
                             std::nextafter(1.0, 2.0),
                             std::nextafter(1.0, 0.0),
                             0.5};
    // A null transform counts as neither coloured nor offset.
    EXPECT_FALSE(OrbDrawQuadsItem::coloredBy(nullptr));
    EXPECT_FALSE(OrbDrawQuadsItem::colorOffsetsBy(nullptr));
    // For each channel and value, the multiplier is set and checked first; the offset is then set
    // on the same transform.
    for (int channel = 0; channel < 4; ++channel) {
        for (double v : values) {
            ColorTransform t;
            // One channel's multiplier and offset take the value, the others stay plain.
            double* multipliers[] = {&t.redMultiplier, &t.greenMultiplier, &t.blueMultiplier,
                                     &t.alphaMultiplier};
            double* offsets[] = {&t.redOffset, &t.greenOffset, &t.blueOffset, &t.alphaOffset};
            *multipliers[channel] = v;
            // coloredBy must agree with hasRGBMultipliers for whatever the alpha channel's
            // multiplier holds as well.
            EXPECT_EQ(OrbDrawQuadsItem::coloredBy(&t), orb::util::OrbColorTransformUtil::hasRGBMultipliers(t))
                << "channel " << channel << " multiplier " << v;
            *offsets[channel] = v;
            // By this point both the multiplier and the offset of the channel hold v.
            EXPECT_EQ(OrbDrawQuadsItem::colorOffsetsBy(&t),
                      orb::util::OrbColorTransformUtil::hasRGBAOffsets(t))
                << "channel " << channel << " offset " << v;
        }
    }
}
