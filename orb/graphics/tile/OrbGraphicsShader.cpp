/*
 * Builds the engine's quad and triangle shader. construct picks the program pair of a variant,
 * keeps any source already set, points the software renderer at the batch attributes and then runs
 * the base construct. bindFields finds the engine's parameters by name. forBatch hands a stock
 * full shader's batch a shared lighter variant, and checks cheaply, through source stamps, that
 * the sources are still stock.
 */
#include "orb/graphics/tile/OrbGraphicsShader.h"

#include <cstdint>
#include <typeinfo>

#include "orb/graphics/tile/OrbGraphicsShaderSource.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::graphics::tile {

void OrbGraphicsShader::construct() { construct(Variant::FULL); }

void OrbGraphicsShader::construct(Variant variant_) {
    variant = variant_;
    const char* vertex = OrbGraphicsShaderSource::vertex;
    const char* fragment = OrbGraphicsShaderSource::fragment;
    if (variant == Variant::ALPHA) {
        vertex = OrbGraphicsShaderSource::alphaVertex;
        fragment = OrbGraphicsShaderSource::alphaFragment;
    } else if (variant == Variant::PLAIN) {
        vertex = OrbGraphicsShaderSource::plainVertex;
        fragment = OrbGraphicsShaderSource::plainFragment;
    }
    // Only an empty source takes the variant's pair, so a subclass that set its programs before
    // this call keeps them.
    if (glFragmentSource.empty()) glFragmentSource = fragment;
    if (glVertexSource.empty()) glVertexSource = vertex;
    // The software renderer runs no GLSL: it draws these batches from the
    // same per-vertex attributes and switches the programs read.
    cpuDrawing = stagekit::display::ShaderCpuDrawing::BATCH_ATTRIBUTES;
    GraphicsShader::construct();
    isGenerated = true;
    initGL();
}

const std::shared_ptr<OrbGraphicsShader>& OrbGraphicsShader::sharedVariant(Variant variant_) {
    // Never destroyed: a batch may draw with them at any time, up to the end.
    static auto* alpha = new std::shared_ptr<OrbGraphicsShader>();
    static auto* plain = new std::shared_ptr<OrbGraphicsShader>();
    // Every variant but PLAIN takes the alpha slot; forBatch only asks for PLAIN or ALPHA.
    auto& slot = variant_ == Variant::PLAIN ? *plain : *alpha;
    if (!slot) {
        slot = make(variant_);
        // The mark makes releaseShading drop the batch's bitmap input after each draw.
        slot->_shared = true;
    }
    return slot;
}

std::shared_ptr<OrbGraphicsShader> OrbGraphicsShader::forBatch(bool colorTransform, bool opaque) {
    // For example, a stock full shader with a batch without colour transform whose alphas are all
    // 1 gets PLAIN; if any alpha is 0.5 it gets ALPHA; a batch with a colour transform, a variant,
    // or a subclass gets this shader itself.
    if (colorTransform || variant != Variant::FULL || typeid(*this) != typeid(OrbGraphicsShader) ||
        !hasStockSources())
        return std::static_pointer_cast<OrbGraphicsShader>(shared_from_this());
    return sharedVariant(opaque ? Variant::PLAIN : Variant::ALPHA);
}

bool OrbGraphicsShader::hasStockSources() {
    // Texts with the stamps of a pair found stock are that very pair: only
    // an assignment changes a text, and it takes a new stamp.
    const std::uint64_t v = glVertexSource.stamp(), f = glFragmentSource.stamp();
    if (v == _stockStamps[0] && f == _stockStamps[1]) return true;
    if (glVertexSource != OrbGraphicsShaderSource::vertex ||
        glFragmentSource != OrbGraphicsShaderSource::fragment)
        return false;
    // Stored only after a full text match, so that later calls take the stamp test above.
    _stockStamps[0] = v;
    _stockStamps[1] = f;
    return true;
}

void OrbGraphicsShader::prefetchFields() const {
    __builtin_prefetch(&variant);
    __builtin_prefetch(&hasTransform);
    __builtin_prefetch(&_stockStamps);
    __builtin_prefetch(&bitmap);
    __builtin_prefetch(&glVertexSource);
    __builtin_prefetch(&glFragmentSource);
}

void OrbGraphicsShader::prefetchParts() const {
    for (const void* p :
         {static_cast<const void*>(hasTransform.get()), static_cast<const void*>(hasColorTransform.get()),
          static_cast<const void*>(bitmap.get())})
        __builtin_prefetch(p);
}

void OrbGraphicsShader::bindFields() {
    GraphicsShader::bindFields();
    // The names match the programs' declarations; setSwitch and loadArrays check each parameter
    // for null before writing it.
    alpha = parameterAs<double>("alpha");
    colorMultiplier = parameterAs<double>("colorMultiplier");
    colorOffset = parameterAs<double>("colorOffset");
    hasColorTransform = parameterAs<bool>("hasColorTransform");
    hasTransform = parameterAs<bool>("hasTransform");
}

RUNTIME_REGISTRATION(orb_graphics_tile_OrbGraphicsShader) {
    runtime::Type::define<OrbGraphicsShader>("orb.graphics.tile.OrbGraphicsShader");
}

}  // namespace orb::graphics::tile
