#pragma once
// Draws positioned glyphs of one face with a painter, in its current
// transformation.
#include <cstdint>
#include <span>

#include "native/cairo/Painter.h"
#include "native/text/FontFace.h"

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

// In the painter's current operator (source-over unless a blend mode says
// otherwise), glyph coverage as alpha (grey anti-aliasing, no hinting), so
// the result does not depend on the target's font options.
void paint(native::cairo::Painter& painter, const FontFace& face, const Style& style,
           std::span<const Glyph> glyphs);

}  // namespace native::text::GlyphPainter
