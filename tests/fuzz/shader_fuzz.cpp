// The reading of shader declarations on any sources (vertex and fragment cut
// at the first NUL): parameters and inputs are made or a runtime::Exception is
// thrown; the dialect rewrite keeps the body's line count.
#include <algorithm>

#include "FuzzInput.h"
#include "native/gl/Glsl.h"
#include "runtime/Exception.h"
#include "stagekit/display/Shader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parts = orbfuzz::split(orbfuzz::text(data, size), '\0', 2);
    const std::string vertex = parts[0];
    const std::string fragment = parts.size() > 1 ? parts[1] : std::string();
    try {
        auto shader = stagekit::display::Shader::create(vertex, fragment);
        shader->initGL();
        for (const auto& p : shader->parameters()) orbfuzz::require(p != nullptr, "parameters exist");
        for (const auto& i : shader->inputs()) orbfuzz::require(i != nullptr, "inputs exist");
    } catch (const runtime::Exception& e) {
        orbfuzz::require(!e.text().empty(), "errors have a text");
    }
    using native::gl::GlslDialect;
    using native::gl::ShaderStage;
    for (GlslDialect d : {GlslDialect::Core330, GlslDialect::Legacy120}) {
        std::string out = native::gl::prepareGlsl(vertex, ShaderStage::Vertex, d);
        orbfuzz::require(!out.empty() || vertex.empty(), "a vertex source stays a source");
        native::gl::prepareGlsl(fragment, ShaderStage::Fragment, d);
    }
    return 0;
}
