#include "orb/graphics/tile/OrbGraphicsShader.h"

#include <gtest/gtest.h>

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

}  // namespace
