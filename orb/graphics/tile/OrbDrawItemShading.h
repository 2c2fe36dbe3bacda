#pragma once
// What quad and triangle batches do alike before their draw call: choose the
// shader (the item's own, else its graphic's) and load it with the batch's
// bitmap, filtering, per-vertex alpha and colour transform and the two
// switches. Used only by the draw items.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/tile/OrbDrawBaseItem.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "stagekit/display/BitmapData.h"

namespace orb::graphics::tile {

// Sets element 0 of a bool uniform, making the array when it is null.
inline void setSwitch(stagekit::display::ShaderParameter<bool>* p, bool on) {
    if (!p) return;
    if (!p->value) p->value.emplace();
    if (p->value->empty()) p->value->resize(1);
    (*p->value)[0] = on;
}

// The shader to draw a batch with, loaded with its bitmap, filtering and
// switches, or null when there is nothing to draw with: no graphic, a graphic
// without shader or bitmap, or a disposed bitmap (what a destroyed graphic
// leaves behind), or a canvas without graphics. A batch without colour
// transform is drawn with the shader's lighter variant of the same output
// (OrbGraphicsShader::forBatch), which needs no alphas when all `vertices`
// have one and all are 1. A batch that `repeats` its texture (triangles)
// sets the wrap of the shader it names, which keeps it for its later
// batches (a quad batch leaves the wrap as it is); a variant draws with the
// wrap of the shader that named it. The per-vertex arrays are the caller's
// to hand over (loadArrays, or given to Graphics::shaderQuads); once they
// are, releaseShading lets go of the bitmap.
inline std::shared_ptr<OrbGraphicsShader> prepareShading(const OrbDrawBaseItem& item,
                                                         const std::shared_ptr<OrbGraphicsShader>& own,
                                                         const OrbDrawCanvas& canvas, std::size_t vertices,
                                                         std::span<const double> alphas, bool repeats) {
    const auto& graphic = item.graphics;
    if (!graphic || !canvas.graphics) return nullptr;
    std::shared_ptr<OrbGraphicsShader> shader = own ? own : graphic->shader;
    const auto& bitmap = graphic->bitmap;
    if (!shader || !bitmap || bitmap->isDisposed()) return nullptr;
    const bool colorTransform = item.colored || item.hasColorOffsets;
    // The two switches are set on the shader the item names even when a
    // lighter variant draws the batch: whoever reads that shader sees the
    // values of its last batch.
    setSwitch(shader->hasTransform.get(), true);
    setSwitch(shader->hasColorTransform.get(), colorTransform);
    auto* named = shader.get();
    if (repeats && named->bitmap) named->bitmap->wrap = stagekit::display::ShaderRepeat::REPEAT;
    if (!colorTransform) {
        const bool opaque = alphas.size() >= vertices &&
                            std::all_of(alphas.begin(), alphas.end(), [](double a) { return a == 1.0; });
        shader = shader->forBatch(false, opaque);
    }
    if (!shader->bitmap) return nullptr;
    if (shader.get() != named && named->bitmap) shader->bitmap->wrap = named->bitmap->wrap;
    shader->bitmap->input = bitmap;
    shader->bitmap->filter = canvas.smoothing || item.antialiasing ? stagekit::display::ShaderFilter::LINEAR
                                                                   : stagekit::display::ShaderFilter::NEAREST;
    // And on the variant drawn with, where its programs declare them.
    setSwitch(shader->hasTransform.get(), true);
    setSwitch(shader->hasColorTransform.get(), colorTransform);
    return shader;
}

// After the batch's command took what it draws with: a shared variant does
// not keep the batch's bitmap alive (a shader of one's own holds it, as it
// always did).
inline void releaseShading(OrbGraphicsShader& shader) {
    if (shader.isSharedVariant() && shader.bitmap) shader.bitmap->input = nullptr;
}

// Copies a batch's per-vertex arrays into the shader's parameters (the
// colour arrays only for a batch with a colour transform).
inline void loadArrays(OrbGraphicsShader& shader, const OrbDrawBaseItem& item,
                       const std::vector<double>& alphas,
                       const std::optional<std::vector<double>>& multipliers,
                       const std::optional<std::vector<double>>& offsets) {
    if (shader.alpha) shader.alpha->value = alphas;
    if (item.colored || item.hasColorOffsets) {
        if (shader.colorMultiplier && multipliers) shader.colorMultiplier->value = *multipliers;
        if (shader.colorOffset && offsets) shader.colorOffset->value = *offsets;
    }
}

}  // namespace orb::graphics::tile
