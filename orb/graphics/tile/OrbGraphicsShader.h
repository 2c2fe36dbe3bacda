#pragma once
// The shader every draw item fills its quads or triangles with under the
// tile render method. Every graphic owns one; an item uses its own shader
// when it has one, else its graphic's. Besides the platform's standard inputs
// it reads a per-vertex alpha and a per-vertex colour transform of the batch
// (see OrbGraphicsShaderSource.h for the programs).
#include <cstdint>
#include <memory>

#include "orb/OrbClass.h"
#include "stagekit/display/GraphicsShader.h"

namespace orb::graphics::tile {

class OrbGraphicsShader : public stagekit::display::GraphicsShader {
    ORB_CLASS(OrbGraphicsShader, stagekit::display::GraphicsShader)

    // The engine's programs: the full pair, or one of the lighter pairs that
    // draw the batches they are chosen for with the same pixels.
    enum class Variant {
        // Alpha and colour transform per vertex.
        FULL,
        // Alpha per vertex, no colour transform.
        ALPHA,
        // Neither: every alpha of the batch is 1 and it has no colour transform.
        PLAIN,
    };

    // Sets the engine's programs where no source is set yet (a subclass that
    // set its own keeps it), then reads their declarations.
    void construct() override;
    // The same with the programs of `variant`.
    void construct(Variant variant);

    // The shader to load a batch into: this one, or, when this is a plain
    // engine shader with the full programs, a lighter variant for a batch
    // without colour transform (and with every alpha 1 when `opaque`). The
    // variants hold nothing of one shader's own, so the stock ones are made
    // once per program and shared by every shader: each batch loads its
    // bitmap, filtering, wrap and switches into them. A subclass, or a
    // shader whose sources were changed, is always its own.
    std::shared_ptr<OrbGraphicsShader> forBatch(bool colorTransform, bool opaque);

    // True for the shared stock variants forBatch hands out.
    bool isSharedVariant() const { return _shared; }

    // Hints for a batch to be drawn with this shader: the fields forBatch
    // and the loading of a batch read, then what they point to (the
    // parameters and the bitmap input).
    void prefetchFields() const;
    void prefetchParts() const;

    // The programs this shader was made with.
    Variant variant = Variant::FULL;

    // One alpha per vertex.
    std::shared_ptr<stagekit::display::ShaderParameter<double>> alpha;
    // Four per vertex: red, green, blue multiplier and 1.
    std::shared_ptr<stagekit::display::ShaderParameter<double>> colorMultiplier;
    // Four per vertex: red, green, blue and alpha offset, -255 to 255.
    std::shared_ptr<stagekit::display::ShaderParameter<double>> colorOffset;
    // Element 0: the batch carries colour multipliers or offsets.
    std::shared_ptr<stagekit::display::ShaderParameter<bool>> hasColorTransform;
    // Element 0: true for every item render.
    std::shared_ptr<stagekit::display::ShaderParameter<bool>> hasTransform;

protected:
    void bindFields() override;

private:
    // The stock variant of `variant`, made on first use.
    static const std::shared_ptr<OrbGraphicsShader>& sharedVariant(Variant variant);

    // Whether both sources are the full stock programs, read whole only
    // when a source was assigned since the last pair found stock.
    bool hasStockSources();

    bool _shared = false;
    // The stamps of the last pair of sources found stock; no text has 0 and
    // the never-assigned empty one is not stock, so nothing matches at first.
    std::uint64_t _stockStamps[2] = {~std::uint64_t{0}, ~std::uint64_t{0}};
};

}  // namespace orb::graphics::tile
