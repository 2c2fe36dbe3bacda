/*
 * Builds the shader in two steps. create makes the object and calls construct. construct fills in
 * any empty shader source, lets GraphicsShader set up its parameters from the sources, and then
 * keeps typed handles to five of those parameters so tests can write per-vertex values directly.
 * The handles stay null until construct has run.
 */
#pragma once
// A graphics shader declared the way the engine's quad shader is: the
// standard inputs plus per-vertex alpha and colour transform attributes and
// two switches. Tests use it to check capture and the software rendering of
// quad batches.
#include <memory>

#include "stagekit/display/GraphicsShader.h"

class EngineLikeShader : public stagekit::display::GraphicsShader {
public:
    std::shared_ptr<stagekit::display::ShaderParameter<double>> alpha, colorMultiplier, colorOffset;
    std::shared_ptr<stagekit::display::ShaderParameter<bool>> hasColorTransform, hasTransform;

    static std::shared_ptr<EngineLikeShader> create() {
        auto s = std::make_shared<EngineLikeShader>();
        s->construct();
        return s;
    }
    // Sources set before construct are kept, and only empty ones get the defaults. isGenerated and
    // initGL follow the base construct, and each parameterAs lookup uses a name declared in the
    // sources.
    void construct() override {
        if (glVertexSource.empty()) glVertexSource = kVertex;
        if (glFragmentSource.empty()) glFragmentSource = kFragment;
        GraphicsShader::construct();
        isGenerated = true;
        initGL();
        alpha = parameterAs<double>("alpha");
        colorMultiplier = parameterAs<double>("colorMultiplier");
        colorOffset = parameterAs<double>("colorOffset");
        hasColorTransform = parameterAs<bool>("hasColorTransform");
        hasTransform = parameterAs<bool>("hasTransform");
    }

    // The attributes alpha, colorMultiplier and colorOffset are the per-vertex inputs the tests
    // fill. The vertex stage multiplies alpha into the standard alpha and, when hasColorTransform
    // is set, passes on the multipliers and the offsets divided by 255.
    static constexpr const char* kVertex = R"(
attribute float stagekit_Alpha; attribute vec4 stagekit_ColorMultiplier; attribute vec4 stagekit_ColorOffset;
attribute vec4 stagekit_Position; attribute vec2 stagekit_TextureCoord;
attribute float alpha; attribute vec4 colorMultiplier; attribute vec4 colorOffset;
varying float stagekit_Alphav; varying vec4 stagekit_ColorMultiplierv; varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform mat4 stagekit_Matrix; uniform bool stagekit_HasColorTransform; uniform vec2 stagekit_TextureSize;
uniform bool hasColorTransform;
void main() {
  stagekit_Alphav = stagekit_Alpha * alpha;
  stagekit_TextureCoordv = stagekit_TextureCoord;
  if (hasColorTransform) { stagekit_ColorOffsetv = colorOffset / 255.0; stagekit_ColorMultiplierv = colorMultiplier; }
  gl_Position = stagekit_Matrix * stagekit_Position;
}
)";
    // The fragment stage samples bitmap and scales the result by the interpolated alpha.
    static constexpr const char* kFragment = R"(
varying float stagekit_Alphav; varying vec4 stagekit_ColorMultiplierv; varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform bool stagekit_HasColorTransform; uniform vec2 stagekit_TextureSize; uniform sampler2D bitmap;
uniform bool hasTransform; uniform bool hasColorTransform;
void main() { gl_FragColor = texture2D(bitmap, stagekit_TextureCoordv) * stagekit_Alphav; }
)";
};
