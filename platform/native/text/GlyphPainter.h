#pragma once
// Draws positioned glyphs of one face into a cairo context, in the context's
// current transformation. Only a forward declaration of cairo's context is
// needed here; the caller includes cairo where it makes one.
#include <cstdint>
#include <span>

#include "native/text/FontFace.h"

typedef struct _cairo cairo_t;

namespace native::text::GlyphPainter {

struct Glyph {
    std::uint32_t index = 0;
    double x = 0;  // pen position on the baseline
    double y = 0;  // baseline, y growing downwards
};

struct Style {
    double size = 12;       // em size in pixels
    std::uint32_t rgb = 0;  // 0xRRGGBB
    double alpha = 1;
    bool syntheticBold = false;    // thicken the outlines (the face has no bold of its own)
    bool syntheticItalic = false;  // slant the outlines
};

// In the context's current operator (source-over unless a blend mode says
// otherwise), glyph coverage as alpha (grey anti-aliasing, no hinting), so
// the result does not depend on the target's font options.
void paint(cairo_t* cr, const FontFace& face, const Style& style, std::span<const Glyph> glyphs);

}  // namespace native::text::GlyphPainter
