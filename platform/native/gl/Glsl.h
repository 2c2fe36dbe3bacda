#pragma once
// Turns shader sources written in the classic dialect (attribute, varying,
// texture2D, gl_FragColor, no #version) into what the current context
// compiles: GLSL 3.30 core on a 3.3 context, GLSL 1.20 on a 2.1 one.
#include <string>

namespace native::gl {

enum class GlslDialect { Core330, Legacy120 };
enum class ShaderStage { Vertex, Fragment };

// The source with the dialect's prelude; the body keeps its line count so
// compiler messages point at the right line.
std::string prepareGlsl(const std::string& source, ShaderStage stage, GlslDialect dialect);

}  // namespace native::gl
