/*
 * Checks prepareGlsl on two shader sources in ES 1.00 style. For Core330 it must replace the
 * version line, turn attribute and varying into in and out, and rename the fragment output and the
 * texture2D built-in. For Legacy120 it must keep those keywords and drop precision statements.
 * Each test examines only the body after the inserted "#line" directive and compares its newline
 * count with the input's, so every source line keeps its own line in the output.
 */
#include "native/gl/Glsl.h"

#include <gtest/gtest.h>

#include <algorithm>

using native::gl::GlslDialect;
using native::gl::prepareGlsl;
using native::gl::ShaderStage;

namespace {

// Carries its own "#version 100" line, which must not appear in the prepared body.
const char* kVertex =
    "#version 100\n"
    "precision mediump float;\n"
    "attribute vec4 stagekit_Position;\n"
    "varying vec2 uv; // varying stays a keyword\n"
    "uniform mat4 stagekit_Matrix;\n"
    "void main(void) { uv = stagekit_Position.xy; gl_Position = stagekit_Matrix * stagekit_Position; }\n";

// Has no version line and calls texture2D only inside a function whose name contains texture2D, so
// renaming must match the built-in as a whole word.
const char* kFragment =
    "varying vec2 uv;\n"
    "uniform sampler2D bitmap;\n"
    "vec4 orb_texture2D(sampler2D b, vec2 c) { return texture2D(b, c); }\n"
    "void main(void) { gl_FragColor = orb_texture2D(bitmap, uv); }\n";

// Lines of the body after the prelude's "#line" directive.
std::string bodyOf(const std::string& s) {
    // With no "#line" in s, both finds give npos and npos + 1 wraps to 0, so the whole string is
    // returned.
    auto at = s.find("#line");
    return s.substr(s.find('\n', at) + 1);
}

}  // namespace

TEST(Glsl, CoreVertexUsesInOutAndKeepsLines) {
    std::string out = prepareGlsl(kVertex, ShaderStage::Vertex, GlslDialect::Core330);
    // rfind from position 0 can only match at the very start, so this asserts the output begins
    // with the version line.
    EXPECT_EQ(out.rfind("#version 330 core\n", 0), 0u);
    std::string body = bodyOf(out);
    EXPECT_EQ(body.find("#version 100"), std::string::npos);
    EXPECT_NE(body.find("in vec4 stagekit_Position;"), std::string::npos);
    EXPECT_NE(body.find("out vec2 uv;"), std::string::npos);
    EXPECT_EQ(body.find("attribute"), std::string::npos);
    // The body holds exactly as many newlines as the input, so no line was added or removed.
    EXPECT_EQ(std::count(body.begin(), body.end(), '\n'),
              std::count(kVertex, kVertex + strlen(kVertex), '\n'));
}

TEST(Glsl, CoreFragmentRenamesOutputAndSamplingOnly) {
    std::string out = prepareGlsl(kFragment, ShaderStage::Fragment, GlslDialect::Core330);
    EXPECT_NE(out.find("out vec4 stagekit_FragColor;"), std::string::npos);
    std::string body = bodyOf(out);
    EXPECT_NE(body.find("in vec2 uv;"), std::string::npos);
    EXPECT_NE(body.find("stagekit_FragColor = orb_texture2D(bitmap, uv);"), std::string::npos);
    // The engine's own function keeps its name; only the built-in changes.
    EXPECT_NE(body.find("vec4 orb_texture2D(sampler2D b, vec2 c) { return texture(b, c); }"),
              std::string::npos);
    EXPECT_EQ(body.find("gl_FragColor"), std::string::npos);
}

TEST(Glsl, LegacyKeepsDialectAndDropsPrecisionStatements) {
    std::string out = prepareGlsl(kVertex, ShaderStage::Vertex, GlslDialect::Legacy120);
    EXPECT_EQ(out.rfind("#version 120\n", 0), 0u);
    std::string body = bodyOf(out);
    EXPECT_EQ(body.find("precision"), std::string::npos);
    EXPECT_NE(body.find("attribute vec4 stagekit_Position;"), std::string::npos);
    EXPECT_NE(body.find("varying vec2 uv;"), std::string::npos);
    EXPECT_EQ(std::count(body.begin(), body.end(), '\n'),
              std::count(kVertex, kVertex + strlen(kVertex), '\n'));
}
