/*
 * Gives GraphicsShader default program sources, fills in only the sources a subclass left empty,
 * and binds its named fields to the parameters and input that initGL reads from the sources.
 */
#include "stagekit/display/GraphicsShader.h"

#include "native/gl/StandardProgram.h"

namespace stagekit::display {

const char* GraphicsShader::defaultVertexSource() { return native::gl::standardVertexSource(); }
const char* GraphicsShader::defaultFragmentSource() { return native::gl::standardFragmentSource(); }

std::shared_ptr<GraphicsShader> GraphicsShader::create() {
    auto s = std::make_shared<GraphicsShader>();
    s->construct();
    return s;
}

void GraphicsShader::construct() {
    // Sources set before construct() are kept; initGL comes after Shader::construct so the final
    // sources are the ones parsed.
    if (glFragmentSource.empty()) glFragmentSource = defaultFragmentSource();
    if (glVertexSource.empty()) glVertexSource = defaultVertexSource();
    Shader::construct();
    initGL();
}

void GraphicsShader::bindFields() {
    // input returns null for an undeclared name, so a program without a bitmap sampler leaves
    // bitmap null.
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
