#include "orb/graphics/tile/OrbGraphicsShader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "orb/graphics/tile/OrbGraphicsShaderSource.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Graphics.h"

using orb::graphics::tile::OrbGraphicsShader;
using orb::graphics::tile::OrbGraphicsShaderSource;
using namespace stagekit::display;

namespace {

TEST(OrbGraphicsShader, DeclarationsFillTheFieldsOfTheSameName) {
    auto s = OrbGraphicsShader::make();
    EXPECT_EQ(s->glVertexSource, OrbGraphicsShaderSource::vertex);
    EXPECT_EQ(s->glFragmentSource, OrbGraphicsShaderSource::fragment);
    EXPECT_TRUE(s->isGenerated);
    EXPECT_EQ(s->cpuDrawing, ShaderCpuDrawing::BATCH_ATTRIBUTES);
    ASSERT_TRUE(s->alpha && s->colorMultiplier && s->colorOffset && s->hasColorTransform && s->hasTransform);
    EXPECT_TRUE(s->alpha->isAttribute);
    EXPECT_EQ(s->alpha->type, ShaderParameterType::FLOAT);
    EXPECT_EQ(s->colorMultiplier->type, ShaderParameterType::FLOAT4);
    EXPECT_EQ(s->colorOffset->type, ShaderParameterType::FLOAT4);
    EXPECT_FALSE(s->hasTransform->isAttribute);
    EXPECT_FALSE(s->hasColorTransform->isAttribute);
    // The platform's own inputs land in the base's fields.
    ASSERT_TRUE(s->bitmap);
    EXPECT_TRUE(s->stagekit_Alpha);
    EXPECT_TRUE(s->stagekit_Matrix);
    // hasColorTransform is declared in both programs and is one parameter.
    int count = 0;
    for (const auto& p : s->parameters()) count += p->name == "hasColorTransform";
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(s->alpha->value.has_value());
    // Every graphic owns one shader object, all of one program.
    EXPECT_EQ(s->programKey(), OrbGraphicsShader::make()->programKey());
}

struct TintedShader : OrbGraphicsShader {
    ORB_CLASS(TintedShader, OrbGraphicsShader)
    void construct() override {
        glFragmentSource = "uniform sampler2D bitmap; uniform bool hasTransform; void main() {}";
        OrbGraphicsShader::construct();
    }
};

TEST(OrbGraphicsShader, ASourceSetByASubclassIsKept) {
    auto s = TintedShader::make();
    EXPECT_EQ(s->glFragmentSource, "uniform sampler2D bitmap; uniform bool hasTransform; void main() {}");
    EXPECT_EQ(s->glVertexSource, OrbGraphicsShaderSource::vertex);
    EXPECT_TRUE(s->hasTransform);
    EXPECT_TRUE(s->alpha);
}

// forBatch hands out a lighter program only for the stock sources, decided
// afresh at every batch: sources changed by one character (same length),
// longer or shorter, swapped, moved away, copied from another shader, or set
// back to stock are seen at the next batch, each after a batch that got the
// answer before the change.
TEST(OrbGraphicsShader, OnlyTheStockSourcesGetTheLighterVariants) {
    using Variant = OrbGraphicsShader::Variant;
    using Edit = std::function<void(OrbGraphicsShader&)>;
    const std::string vertex = OrbGraphicsShaderSource::vertex;
    const std::string fragment = OrbGraphicsShaderSource::fragment;
    // The text with the character at `at` changed, the length kept.
    auto flipped = [](const std::string& s, std::size_t at) {
        std::string out = s;
        out[at] = out[at] == 'x' ? 'y' : 'x';
        return out;
    };
    struct Case {
        const char* name;
        Edit edit;
        bool lighter;
    } cases[] = {
        {"stock", [](OrbGraphicsShader&) {}, true},
        {"vertex, first character changed",
         [&](OrbGraphicsShader& s) { s.glVertexSource = flipped(vertex, 0); }, false},
        {"vertex, middle character changed",
         [&](OrbGraphicsShader& s) { s.glVertexSource = flipped(vertex, vertex.size() / 2); }, false},
        {"fragment, last character changed",
         [&](OrbGraphicsShader& s) { s.glFragmentSource = flipped(fragment, fragment.size() - 1); }, false},
        {"vertex one character longer", [&](OrbGraphicsShader& s) { s.glVertexSource = vertex + ' '; },
         false},
        {"vertex one character shorter",
         [&](OrbGraphicsShader& s) { s.glVertexSource = vertex.substr(0, vertex.size() - 1); }, false},
        {"both swapped", [](OrbGraphicsShader& s) { std::swap(s.glVertexSource, s.glFragmentSource); },
         false},
        {"vertex moved away",
         [](OrbGraphicsShader& s) {
             stagekit::display::ShaderSource taken = std::move(s.glVertexSource);
             EXPECT_EQ(taken, OrbGraphicsShaderSource::vertex);
         },
         false},
        {"fragment copied from a shader with a changed one",
         [&](OrbGraphicsShader& s) {
             auto other = OrbGraphicsShader::make();
             other->glFragmentSource = flipped(fragment, 3);
             s.glFragmentSource = other->glFragmentSource;
         },
         false},
        {"changed, then set back to stock",
         [&](OrbGraphicsShader& s) {
             s.glVertexSource = flipped(vertex, 5);
             EXPECT_EQ(s.forBatch(false, false).get(), &s);
             s.glVertexSource = vertex;
         },
         true},
        {"copied from another stock shader",
         [](OrbGraphicsShader& s) { s.glVertexSource = OrbGraphicsShader::make()->glVertexSource; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = OrbGraphicsShader::make();
        // Asked before the change, so a remembered answer would be stale.
        ASSERT_NE(s->forBatch(false, false), s);
        c.edit(*s);
        for (const bool opaque : {false, true}) {
            SCOPED_TRACE(opaque ? "opaque" : "with alphas");
            auto used = s->forBatch(false, opaque);
            ASSERT_TRUE(used);
            if (!c.lighter) {
                EXPECT_EQ(used, s);
                continue;
            }
            EXPECT_NE(used, s);
            EXPECT_EQ(used->variant, opaque ? Variant::PLAIN : Variant::ALPHA);
            EXPECT_EQ(used->glVertexSource,
                      opaque ? OrbGraphicsShaderSource::plainVertex : OrbGraphicsShaderSource::alphaVertex);
            // A batch with a colour transform always takes the full programs.
            EXPECT_EQ(s->forBatch(true, opaque), s);
        }
        // After an edit, setting the sources back brings the variants back.
        s->glVertexSource = vertex;
        s->glFragmentSource = fragment;
        EXPECT_NE(s->forBatch(false, true), s);
    }
    // A subclass with the stock sources, and a variant, are their own.
    auto tinted = TintedShader::make();
    tinted->glFragmentSource = fragment;
    EXPECT_EQ(tinted->forBatch(false, true), tinted);
    auto alphaOnly = OrbGraphicsShader::make(Variant::ALPHA);
    EXPECT_EQ(alphaOnly->forBatch(false, true), alphaOnly);
}

}  // namespace
