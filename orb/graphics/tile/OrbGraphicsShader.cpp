#include "orb/graphics/tile/OrbGraphicsShader.h"

#include "orb/graphics/tile/OrbGraphicsShaderSource.h"
#include "runtime/Type.h"

namespace orb::graphics::tile {

void OrbGraphicsShader::construct() {
    if (glFragmentSource.empty()) glFragmentSource = OrbGraphicsShaderSource::fragment;
    if (glVertexSource.empty()) glVertexSource = OrbGraphicsShaderSource::vertex;
    // The software renderer runs no GLSL: it draws these batches from the
    // same per-vertex attributes and switches the programs read.
    cpuDrawing = stagekit::display::ShaderCpuDrawing::BATCH_ATTRIBUTES;
    GraphicsShader::construct();
    isGenerated = true;
    initGL();
}

void OrbGraphicsShader::bindFields() {
    GraphicsShader::bindFields();
    alpha = parameterAs<double>("alpha");
    colorMultiplier = parameterAs<double>("colorMultiplier");
    colorOffset = parameterAs<double>("colorOffset");
    hasColorTransform = parameterAs<bool>("hasColorTransform");
    hasTransform = parameterAs<bool>("hasTransform");
}

namespace {
const auto reg = runtime::Type::define<OrbGraphicsShader>("orb.graphics.tile.OrbGraphicsShader");
}  // namespace

}  // namespace orb::graphics::tile
