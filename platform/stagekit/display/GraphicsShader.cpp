#include "stagekit/display/GraphicsShader.h"

namespace stagekit::display {

namespace {

const char* const kVertex = R"GLSL(
attribute float stagekit_Alpha;
attribute vec4 stagekit_ColorMultiplier;
attribute vec4 stagekit_ColorOffset;
attribute vec4 stagekit_Position;
attribute vec2 stagekit_TextureCoord;
varying float stagekit_Alphav;
varying vec4 stagekit_ColorMultiplierv;
varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform mat4 stagekit_Matrix;
uniform bool stagekit_HasColorTransform;
uniform vec2 stagekit_TextureSize;
void main(void) {
    stagekit_Alphav = stagekit_Alpha;
    stagekit_TextureCoordv = stagekit_TextureCoord;
    if (stagekit_HasColorTransform) {
        stagekit_ColorMultiplierv = stagekit_ColorMultiplier;
        stagekit_ColorOffsetv = stagekit_ColorOffset / 255.0;
    }
    gl_Position = stagekit_Matrix * stagekit_Position;
}
)GLSL";

const char* const kFragment = R"GLSL(
varying float stagekit_Alphav;
varying vec4 stagekit_ColorMultiplierv;
varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform bool stagekit_HasColorTransform;
uniform vec2 stagekit_TextureSize;
uniform sampler2D bitmap;
void main(void) {
    vec4 color = texture2D(bitmap, stagekit_TextureCoordv);
    if (color.a == 0.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
    } else if (stagekit_HasColorTransform) {
        color = vec4(color.rgb / color.a, color.a);
        color = clamp(stagekit_ColorOffsetv + color * stagekit_ColorMultiplierv, 0.0, 1.0);
        if (color.a > 0.0) {
            gl_FragColor = vec4(color.rgb * color.a * stagekit_Alphav, color.a * stagekit_Alphav);
        } else {
            gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
        }
    } else {
        gl_FragColor = color * stagekit_Alphav;
    }
}
)GLSL";

}  // namespace

const char* GraphicsShader::defaultVertexSource() { return kVertex; }
const char* GraphicsShader::defaultFragmentSource() { return kFragment; }

std::shared_ptr<GraphicsShader> GraphicsShader::create() {
    auto s = std::make_shared<GraphicsShader>();
    s->construct();
    return s;
}

void GraphicsShader::construct() {
    if (glFragmentSource.empty()) glFragmentSource = kFragment;
    if (glVertexSource.empty()) glVertexSource = kVertex;
    Shader::construct();
    initGL();
}

void GraphicsShader::bindFields() {
    bitmap = input("bitmap");
    stagekit_Alpha = parameterAs<double>("stagekit_Alpha");
    stagekit_ColorMultiplier = parameterAs<double>("stagekit_ColorMultiplier");
    stagekit_ColorOffset = parameterAs<double>("stagekit_ColorOffset");
    stagekit_Position = parameterAs<double>("stagekit_Position");
    stagekit_TextureCoord = parameterAs<double>("stagekit_TextureCoord");
    stagekit_Matrix = parameterAs<double>("stagekit_Matrix");
    stagekit_HasColorTransform = parameterAs<bool>("stagekit_HasColorTransform");
    stagekit_TextureSize = parameterAs<double>("stagekit_TextureSize");
}

}  // namespace stagekit::display
