#include "native/text/GlyphPainter.h"

#include <vector>

#include "native/cairo/PainterContext.h"
#include "native/text/FontFaceImpl.h"

namespace native::text::GlyphPainter {

void paint(native::cairo::Painter& painter, const FontFace& face, const Style& style,
           std::span<const Glyph> glyphs) {
    cairo_t* cr = native::cairo::contextOf(painter);
    if (glyphs.empty() || style.size <= 0 || !face.impl().cairo) return;
    // Room for the glyphs in cairo's form, kept by the painting thread.
    thread_local std::vector<cairo_glyph_t> cg;
    cg.resize(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) cg[i] = {glyphs[i].index, glyphs[i].x, glyphs[i].y};

    cairo_save(cr);
    cairo_set_font_face(cr, face.impl().cairo);
    cairo_matrix_t m;
    // An italic slant of about 12 degrees leaning right (y grows downwards).
    cairo_matrix_init(&m, style.size, 0, style.syntheticItalic ? -0.21 * style.size : 0, style.size, 0, 0);
    cairo_set_font_matrix(cr, &m);
    // The same options for every run: made once, copied in by cairo.
    static const cairo_font_options_t* const options = [] {
        cairo_font_options_t* opt = cairo_font_options_create();
        cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
        return opt;
    }();
    cairo_set_font_options(cr, options);
    cairo_set_source_rgba(cr, ((style.rgb >> 16) & 0xFF) / 255.0, ((style.rgb >> 8) & 0xFF) / 255.0,
                          (style.rgb & 0xFF) / 255.0, style.alpha);
    if (style.syntheticBold) {
        cairo_glyph_path(cr, cg.data(), static_cast<int>(cg.size()));
        cairo_set_line_width(cr, style.size / 18.0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    } else {
        cairo_show_glyphs(cr, cg.data(), static_cast<int>(cg.size()));
    }
    cairo_restore(cr);
}

}  // namespace native::text::GlyphPainter
