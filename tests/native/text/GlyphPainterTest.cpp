// Glyph runs painted through a painter come out byte for byte as cairo's
// own show_glyphs draws them, over pixels already there, in every case the
// painter meets: fonts, sizes, slant, colours and alphas, fractional pen
// positions and transformations, overlapping glyphs, clips that hold the
// glyphs or cut them, runs past the buffer's edge, and forms it leaves to
// cairo (scaled, bold, another operator). A warm run it draws itself takes
// nothing from the heap.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "native/cairo/Painter.h"
#include "native/text/FontFace.h"
#include "native/text/FontFaceImpl.h"
#include "native/text/GlyphPainter.h"
#include "support/CountingAllocator.h"
#include "tests/support/SourcePaths.h"

namespace {

using native::cairo::Painter;
using native::text::FontFace;
namespace GP = native::text::GlyphPainter;

// The one buffer size shared by the background, the painter's buffer and cairo's surface, so the
// two results compare pixel by pixel.
constexpr int kW = 120, kH = 56;

struct Box {
    double x, y, w, h;
};

// One drawing scenario, applied identically on both sides. Fields left at their defaults mean
// white, opaque, untransformed, unclipped Over drawing.
struct Case {
    const char* name;
    const char* font;
    const char* text;
    double size;
    double x, y;  // pen start
    // Extra pen movement added after every advance. A negative value makes neighbouring glyphs
    // overlap.
    double spacing = 0;
    bool italic = false, bold = false;
    std::uint32_t rgb = 0xFFFFFF;
    double alpha = 1;
    // Applied to both painters as a translation followed by a uniform scale, before any clip or
    // drawing.
    double tx = 0, ty = 0, scale = 1;
    // The clip rectangle, in coordinates after the translation and scale.
    std::optional<Box> clip = std::nullopt;
    Painter::Operator op = Painter::Operator::Over;
    // Drawn by the painter's own compositing: a warm run allocates nothing.
    bool kept = true;
};

// Premultiplied pixels of every alpha, so blending shows in each channel.
std::vector<std::uint32_t> background() {
    // Alpha is (x*7 + y*13) % 256, and each channel is alpha times a fraction of at most 1, so
    // every pixel is valid premultiplied. For example, at x=1, y=2: a=33, r=33*3/6=16,
    // g=33*2/4=16, b=33*0/2=0.
    std::vector<std::uint32_t> px(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t a = (x * 7 + y * 13) % 256;
            const std::uint32_t r = a * ((x * 3) % 7) / 6, g = a * (y % 5) / 4, b = a * ((x + y) % 3) / 2;
            px[y * kW + x] = a << 24 | r << 16 | g << 8 | b;
        }
    return px;
}

// Widens each byte of the ASCII text to a code point, shapes it, and places each glyph at the pen
// plus its offsets. The y offset is subtracted from the baseline, so a positive offset lifts the
// glyph on the canvas.
std::vector<GP::Glyph> layout(const FontFace& face, const Case& c) {
    std::u32string text;
    for (const char* p = c.text; *p; ++p) text.push_back(static_cast<unsigned char>(*p));
    std::vector<GP::Glyph> run;
    double x = c.x;
    for (const auto& g : face.shape(text, 0, text.size(), c.size)) {
        run.push_back({g.glyph, x + g.xOffset, c.y - g.yOffset});
        x += g.xAdvance + c.spacing;
    }
    return run;
}

// Copies the case's size, colour, alpha and synthetic italic and bold flags into the style the
// painter takes. The transformation, clip and operator are set on the painter itself instead.
GP::Style styleOf(const Case& c) {
    GP::Style s;
    s.size = c.size;
    s.rgb = c.rgb;
    s.alpha = c.alpha;
    s.syntheticItalic = c.italic;
    s.syntheticBold = c.bold;
    return s;
}

// The run through the painter.
void paintWithPainter(std::vector<std::uint32_t>& px, const FontFace& face, const Case& c,
                      const std::vector<GP::Glyph>& run, std::uint64_t* allocations = nullptr) {
    // The painter works directly on px, so what it draws lands in the vector compared afterwards.
    Painter p(px.data(), kW, kH);
    // Translation comes before scale, the same order as cairo_translate and cairo_scale in
    // paintWithCairo, so both sides end up with the same matrix.
    p.translate(c.tx, c.ty);
    p.scale(c.scale, c.scale);
    if (c.clip) {
        p.newPath();
        p.rectangle(c.clip->x, c.clip->y, c.clip->w, c.clip->h);
        p.clip();
    }
    p.setOperator(c.op);
    GP::paint(p, face, styleOf(c), run);
    // The second paint draws the run over itself, so the buffer holds two coats. This is why
    // paintWithCairo is called with times set to 2.
    if (allocations) {
        // The same run again, now that everything it needs is made.
        const auto before = benchsupport::allocationsHere();
        GP::paint(p, face, styleOf(c), run);
        *allocations = benchsupport::allocationsHere() - before;
    }
    p.flush();
}

// The run as cairo shows it, set up as the painter sets cairo up.
void paintWithCairo(std::vector<std::uint32_t>& px, const FontFace& face, const Case& c,
                    const std::vector<GP::Glyph>& run, int times) {
    // Wraps the same kind of pixel vector as an ARGB32 image with a stride of 4 bytes per pixel,
    // so cairo draws straight into it.
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px.data()),
                                                             CAIRO_FORMAT_ARGB32, kW, kH, kW * 4);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, c.tx, c.ty);
    cairo_scale(cr, c.scale, c.scale);
    if (c.clip) {
        cairo_rectangle(cr, c.clip->x, c.clip->y, c.clip->w, c.clip->h);
        // A single rectangle covers the same area under either fill rule.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
    }
    // Only Add is mapped. Every other case keeps cairo's default OVER, which matches
    // Operator::Over.
    if (c.op == Painter::Operator::Add) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_font_face(cr, face.impl().cairo);
    cairo_matrix_t m;
    // The font matrix has the size on its diagonal. For the synthetic slant, the xy term is -0.21
    // times the size, which shifts points above the baseline (negative y) to the right; at size 15
    // that term is -3.15.
    cairo_matrix_init(&m, c.size, 0, c.italic ? -0.21 * c.size : 0, c.size, 0, 0);
    cairo_set_font_matrix(cr, &m);
    cairo_font_options_t* opt = cairo_font_options_create();
    // Grey antialiasing with hinting off, and hint metrics off so advances are not rounded. Glyphs
    // then sit at the fractional positions layout produced.
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, opt);
    cairo_font_options_destroy(opt);
    // Each byte of the 0xRRGGBB colour is divided by 255, and alpha is passed through unchanged.
    cairo_set_source_rgba(cr, ((c.rgb >> 16) & 0xFF) / 255.0, ((c.rgb >> 8) & 0xFF) / 255.0,
                          (c.rgb & 0xFF) / 255.0, c.alpha);
    std::vector<cairo_glyph_t> cg;
    for (const auto& g : run) cg.push_back({g.index, g.x, g.y});
    for (int i = 0; i < times; ++i) {
        // Synthetic bold fills each outline and then strokes it with round joins at a width of
        // size/18, about 0.89 at size 16. fill_preserve keeps the path so the stroke can follow
        // it.
        if (c.bold) {
            cairo_glyph_path(cr, cg.data(), static_cast<int>(cg.size()));
            cairo_set_line_width(cr, c.size / 18.0);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        } else {
            cairo_show_glyphs(cr, cg.data(), static_cast<int>(cg.size()));
        }
    }
    cairo_destroy(cr);
    // Finishes the surface before destroying it, so all drawing is in px before the comparison.
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
}

// For each case, both painters draw on identical backgrounds. The results must agree on every
// pixel, at least one pixel must change, and for kept cases the warm second paint must allocate
// nothing.
TEST(GlyphPainter, RunsComeOutAsCairoDrawsThem) {
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const std::string serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    const std::string pixel = orbtest::sourcePath("orb/fonts/nokiafc22.ttf");
    const Case cases[] = {
        {"a pixel font", pixel.c_str(), "SCORE 370", 16, 3, 30},
        {"a pixel font at 8 and a half", pixel.c_str(), "KILLS 12", 8.5, 2.3, 20.6},
        {"a smooth font", dejavu.c_str(), "Wavy Tea, AV!", 17, 1.5, 30.25},
        {"a large one", serif.c_str(), "Qg@", 40, 4, 44},
        {"slanted", dejavu.c_str(), "fly italic", 15, 2, 24, 0, true},
        {"half transparent in colour", dejavu.c_str(), "Alpha 50%", 14, 2, 20, 0, false, false, 0x3399CC,
         0.5},
        {"nearly transparent", dejavu.c_str(), "faint", 20, 2, 30, 0, false, false, 0xFF0000, 0.004},
        {"glyphs overlapping", dejavu.c_str(), "MMWWmm", 18, 1, 30, -7},
        {"pixel glyphs overlapping", pixel.c_str(), "OVERLAP", 16, 1, 30, -3},
        {"translated by fractions", dejavu.c_str(), "Moved", 16, 0, 0, 0, false, false, 0xFFEE00, 1, 10.4,
         25.6},
        {"clipped by a box around it", dejavu.c_str(), "Boxed", 16, 4, 30, 0, false, false, 0xFFFFFF, 1, 0, 0,
         1, Box{0.3, 0.6, 100.5, 45.2}},
        {"cut by a whole-pixel box", dejavu.c_str(), "Cut off", 20, 2, 30, 0, false, false, 0xFFFFFF, 1, 0, 0,
         1, Box{10, 12, 40, 12}},
        {"overlapping and cut", dejavu.c_str(), "WWWW", 20, 2, 30, -8, false, false, 0x00FF00, 0.8, 0, 0, 1,
         Box{6, 14, 30, 20}},
        {"past the edges", dejavu.c_str(), "Edge to edge text", 22, -9, 10},
        {"a field's clip in a drawing's translation", pixel.c_str(), "SCORE 740", 16, 2, 14, 0, false, false,
         0x000000, 1, -1, 1, 1, Box{0, 0, 110.83, 22.5}},
        {"cut by a fractional box", dejavu.c_str(), "Frac", 20, 2, 30, 0, false, false, 0xFFFFFF, 1, 0, 0, 1,
         Box{10.5, 12.25, 30, 12}, Painter::Operator::Over, false},
        {"scaled", dejavu.c_str(), "Scaled", 12, 2, 20, 0, false, false, 0xFFFFFF, 1, 0, 0, 1.5, std::nullopt,
         Painter::Operator::Over, false},
        {"bold", dejavu.c_str(), "Bold", 16, 2, 30, 0, false, true, 0xFFFFFF, 1, 0, 0, 1, std::nullopt,
         Painter::Operator::Over, false},
        {"added", dejavu.c_str(), "Add", 16, 2, 30, 0, false, false, 0x808080, 1, 0, 0, 1, std::nullopt,
         Painter::Operator::Add, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto face = FontFace::fromFile(c.font);
        ASSERT_TRUE(face);
        const auto run = layout(*face, c);
        ASSERT_FALSE(run.empty());
        // Two identical backgrounds, one per painter, plus a third copy below to count the pixels
        // that changed.
        auto ours = background(), theirs = background();
        std::uint64_t allocations = 0;
        paintWithPainter(ours, *face, c, run, &allocations);
        // Two passes, matching the two coats paintWithPainter leaves when it counts allocations.
        paintWithCairo(theirs, *face, c, run, 2);
        int differ = 0, changed = 0;
        const auto bg = background();
        for (std::size_t i = 0; i < ours.size(); ++i) {
            differ += ours[i] != theirs[i];
            changed += ours[i] != bg[i];
        }
        EXPECT_EQ(differ, 0);
        // Something was drawn (the faint case too: its red reaches a byte).
        EXPECT_GT(changed, 0);
        // Cases with kept false (a fractional clip, a scale, bold, Add) go through cairo and may
        // allocate, so only their pixels are checked.
        if (c.kept) {
            EXPECT_EQ(allocations, 0u);
        }
    }
}

}  // namespace
