#include "native/text/GlyphPainter.h"

#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "native/cairo/PainterContext.h"
#include "native/text/FontFaceImpl.h"

namespace native::text::GlyphPainter {

namespace {

using native::cairo::cairoFixed;
using Clip = native::cairo::Painter::Impl::Clip;

// Glyph runs are composited here, onto the painter's pixels, the way cairo's
// image backend composites them, so the pixels are the same; but every
// piece it would make for one run (the source image, the glyph list, the
// mask) is made once and kept, so a warm run takes nothing from the heap.
// Anything this does not follow exactly (another operator, a turned or
// scaled transformation, a clip that is not one box reaching past the
// glyphs, a group, huge sizes) is left to cairo.

constexpr int kMaxRun = 512;

int floorFixed(std::int32_t f) { return f >> 8; }
int ceilFixed(std::int32_t f) { return (f + 255) >> 8; }
int roundHalfUp(double d) { return static_cast<int>(std::floor(d + 0.5)); }

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

bool intersect(Rect& a, const Rect& b) {
    const int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
    const int x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
    if (x2 <= x1 || y2 <= y1) {
        a = {};
        return false;
    }
    a = {x1, y1, x2 - x1, y2 - y1};
    return true;
}

// One glyph of one scaled font: cairo's ink box in fixed point, relative to
// the pen position, and its coverage (the pixels cairo draws for it).
struct Mask {
    std::int32_t bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
    // The coverage box relative to the pen position (empty: nothing drawn).
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<std::uint32_t> bits;  // a8 rows padded to whole words
    pixman_image_t* image = nullptr;
    // False when the coverage reached the edge of the room it was taken in,
    // so it may have been cut: runs with it go to cairo.
    bool whole = true;
    Mask() = default;
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;
    ~Mask() {
        if (image) pixman_image_unref(image);
    }
};

struct FontMasks {
    cairo_scaled_font_t* font = nullptr;
    std::unordered_map<std::uint32_t, Mask> glyphs;
};

// Per painting thread: the masks of the scaled fonts used lately (each font
// held, so its address is never reused for another while kept), solid
// sources by colour, the destination image over the last pixels painted,
// and a scratch mask for runs whose glyphs overlap.
struct Kept {
    std::vector<FontMasks> fonts;
    struct Solid {
        pixman_color_t color;
        pixman_image_t* image;
    };
    std::vector<Solid> solids;
    // Destination images over the last few pixel buffers painted (a text
    // that changes size in place comes back to the sizes it had).
    struct Target {
        pixman_image_t* image = nullptr;
        void* pixels = nullptr;
        int width = 0, height = 0, stride = 0;
        std::uint64_t lastUse = 0;
    };
    std::array<Target, 8> targets;
    std::uint64_t targetUses = 0;
    std::vector<std::uint32_t> scratchBits;
    pixman_image_t* scratch = nullptr;
    int scratchWidth = 0, scratchHeight = 0;
    std::vector<cairo_glyph_t> run;
    std::vector<pixman_glyph_t> placed;
    pixman_glyph_cache_t* glyphs = nullptr;

    pixman_glyph_cache_t* glyphCache() {
        if (!glyphs) glyphs = pixman_glyph_cache_create();
        return glyphs;
    }
    ~Kept() {
        clearFonts();
        if (glyphs) pixman_glyph_cache_destroy(glyphs);
        for (auto& s : solids) pixman_image_unref(s.image);
        for (auto& t : targets)
            if (t.image) pixman_image_unref(t.image);
        if (scratch) pixman_image_unref(scratch);
    }
    void clearFonts() {
        for (auto& f : fonts) {
            // pixman's copies go too: another font may get this address.
            if (glyphs)
                for (const auto& [index, mask] : f.glyphs)
                    if (mask.image)
                        pixman_glyph_cache_remove(
                            glyphs, f.font, reinterpret_cast<void*>(static_cast<std::uintptr_t>(index)));
            f.glyphs.clear();
            cairo_scaled_font_destroy(f.font);
        }
        fonts.clear();
    }
    FontMasks& masksOf(cairo_scaled_font_t* font) {
        for (auto& f : fonts)
            if (f.font == font) return f;
        if (fonts.size() >= 32) clearFonts();
        fonts.emplace_back();
        fonts.back().font = cairo_scaled_font_reference(font);
        return fonts.back();
    }
    pixman_image_t* solid(const pixman_color_t& c) {
        for (auto& s : solids)
            if (s.color.red == c.red && s.color.green == c.green && s.color.blue == c.blue &&
                s.color.alpha == c.alpha)
                return s.image;
        if (solids.size() >= 16) {
            pixman_image_unref(solids.front().image);
            solids.erase(solids.begin());
        }
        pixman_image_t* image = pixman_image_create_solid_fill(&c);
        if (image) solids.push_back({c, image});
        return image;
    }
    pixman_image_t* target(void* pixels, int width, int height, int stride) {
        Target* slot = &targets.front();
        for (auto& t : targets) {
            if (t.image && t.pixels == pixels && t.width == width && t.height == height &&
                t.stride == stride) {
                t.lastUse = ++targetUses;
                return t.image;
            }
            if (t.lastUse < slot->lastUse) slot = &t;
        }
        if (slot->image) pixman_image_unref(slot->image);
        slot->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                               static_cast<std::uint32_t*>(pixels), stride);
        slot->pixels = pixels;
        slot->width = width;
        slot->height = height;
        slot->stride = stride;
        slot->lastUse = ++targetUses;
        return slot->image;
    }
    // A cleared a8 image of at least width × height.
    pixman_image_t* scratchMask(int width, int height) {
        if (!scratch || width > scratchWidth || height > scratchHeight) {
            if (scratch) pixman_image_unref(scratch);
            scratchWidth = std::max(width, scratchWidth);
            scratchHeight = std::max(height, scratchHeight);
            const int words = (scratchWidth + 3) / 4;
            scratchBits.assign(static_cast<std::size_t>(words) * scratchHeight, 0);
            scratch = pixman_image_create_bits(PIXMAN_a8, scratchWidth, scratchHeight, scratchBits.data(),
                                               words * 4);
        }
        return scratch;
    }
};

Kept& kept() {
    thread_local Kept k;
    return k;
}

// Takes a glyph's coverage from cairo itself: the glyph alone, shown in
// opaque white at a whole pixel onto a cleared a8 image with room around it
// (each coverage value lands there unchanged).
void capture(cairo_scaled_font_t* font, std::uint32_t index, Mask& m) {
    cairo_glyph_t g{index, 0, 0};
    cairo_text_extents_t e;
    cairo_scaled_font_glyph_extents(font, &g, 1, &e);
    // cairo leaves out glyphs without ink from these extents; their box is
    // their pen position.
    if (e.width != 0 && e.height != 0) {
        m.bx1 = cairoFixed(e.x_bearing);
        m.by1 = cairoFixed(e.y_bearing);
        m.bx2 = cairoFixed(e.x_bearing + e.width);
        m.by2 = cairoFixed(e.y_bearing + e.height);
    }
    cairo_matrix_t fm;
    cairo_scaled_font_get_font_matrix(font, &fm);
    const double reach = std::abs(fm.xx) + std::abs(fm.xy) + std::abs(fm.yx) + std::abs(fm.yy);
    const int pad = 4 + static_cast<int>(std::ceil(reach / 4));
    const int left = floorFixed(m.bx1) - pad, top = floorFixed(m.by1) - pad;
    const int width = ceilFixed(m.bx2) - floorFixed(m.bx1) + 2 * pad;
    const int height = ceilFixed(m.by2) - floorFixed(m.by1) + 2 * pad;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_scaled_font(cr, font);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    g.x = -left;
    g.y = -top;
    cairo_show_glyphs(cr, &g, 1);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    int x1 = width, y1 = height, x2 = -1, y2 = -1;
    if (data && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (data[y * stride + x]) {
                    x1 = std::min(x1, x);
                    x2 = std::max(x2, x);
                    y1 = std::min(y1, y);
                    y2 = std::max(y2, y);
                }
    } else {
        m.whole = false;
    }
    if (x2 >= 0) {
        if (x1 == 0 || y1 == 0 || x2 == width - 1 || y2 == height - 1) m.whole = false;
        m.x = x1 + left;
        m.y = y1 + top;
        m.w = x2 - x1 + 1;
        m.h = y2 - y1 + 1;
        const int words = (m.w + 3) / 4;
        m.bits.assign(static_cast<std::size_t>(words) * m.h, 0);
        auto* out = reinterpret_cast<unsigned char*>(m.bits.data());
        for (int y = 0; y < m.h; ++y) std::memcpy(out + y * words * 4, data + (y1 + y) * stride + x1, m.w);
        m.image = pixman_image_create_bits(PIXMAN_a8, m.w, m.h, m.bits.data(), words * 4);
        if (!m.image) m.whole = false;
    }
    cairo_surface_destroy(s);
}

// Paints the run as cairo's image backend would, or returns false (having
// drawn nothing) when the run is not one it follows.
bool paintKept(native::cairo::Painter& painter, const Style& style, std::span<const Glyph> glyphs) {
    auto& im = painter.impl();
    cairo_t* cr = im.canvas.cr();
    cairo_surface_t* surface = im.canvas.surface();
    if (glyphs.size() > static_cast<std::size_t>(kMaxRun) || style.syntheticBold) return false;
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || cairo_get_group_target(cr) != surface) return false;
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return false;
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(surface, &ox, &oy);
    cairo_surface_get_device_scale(surface, &sx, &sy);
    if (ox != 0 || oy != 0 || sx != 1 || sy != 1) return false;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    if (ctm.xx != 1 || ctm.yy != 1 || ctm.xy != 0 || ctm.yx != 0) return false;
    if (im.clip.kind == Clip::Kind::Other) return false;
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return false;
    cairo_matrix_t fm;
    cairo_scaled_font_get_font_matrix(font, &fm);
    const double scale = std::max(std::abs(fm.xx) + std::abs(fm.xy), std::abs(fm.yx) + std::abs(fm.yy));
    if (!(scale > 0) || scale > 1024) return false;

    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!pixels || width <= 0 || height <= 0) return false;

    // The clip's extents, whole pixels around its box, within the surface.
    Rect limit{0, 0, width, height};
    if (im.clip.kind == Clip::Kind::Box) {
        const Clip& c = im.clip;
        if (c.x1 >= c.x2 || c.y1 >= c.y2) return true;  // all clipped away
        Rect box{floorFixed(c.x1), floorFixed(c.y1), ceilFixed(c.x2) - floorFixed(c.x1),
                 ceilFixed(c.y2) - floorFixed(c.y1)};
        if (!intersect(limit, box)) return true;
    }
    // cairo drops glyphs placed far outside that area; runs with such a
    // glyph are left to it.
    const double margin = 5 * scale;
    Kept& k = kept();
    FontMasks& masks = k.masksOf(font);
    k.run.resize(glyphs.size());
    std::int32_t ux1 = INT32_MAX, uy1 = INT32_MAX, ux2 = INT32_MIN, uy2 = INT32_MIN;
    bool overlap = false;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double x = glyphs[i].x + ctm.x0, y = glyphs[i].y + ctm.y0;
        if (!(x >= limit.x - margin && x <= limit.x + limit.w + margin && y >= limit.y - margin &&
              y <= limit.y + limit.h + margin))
            return false;
        auto [it, made] = masks.glyphs.try_emplace(glyphs[i].index);
        Mask& m = it->second;
        if (made) capture(font, glyphs[i].index, m);
        if (!m.whole) return false;
        k.run[i] = {glyphs[i].index, x, y};
        const std::int32_t px = roundHalfUp(x) * 256, py = roundHalfUp(y) * 256;
        const std::int32_t x1 = px + m.bx1, x2 = px + m.bx2, y1 = py + m.by1, y2 = py + m.by2;
        if (!overlap && x1 != x2 && y1 != y2) overlap = x2 > ux1 && x1 < ux2 && y2 > uy1 && y1 < uy2;
        ux1 = std::min(ux1, x1);
        ux2 = std::max(ux2, x2);
        uy1 = std::min(uy1, y1);
        uy2 = std::max(uy2, y2);
    }
    if (glyphs.size() == 1) overlap = false;
    Rect mask{};
    if (glyphs.size() == 1 || ux1 < ux2)
        mask = {floorFixed(ux1), floorFixed(uy1), ceilFixed(ux2) - floorFixed(ux1),
                ceilFixed(uy2) - floorFixed(uy1)};
    // cairo first tries the glyphs against a rough area around their
    // positions; the exact one must lie well inside it.
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(font, &fe);
    const double rough = 0.99 * std::max(fe.max_x_advance, fe.height);
    double minX = k.run[0].x, maxX = minX, minY = k.run[0].y, maxY = minY;
    for (const auto& cg : k.run) {
        minX = std::min(minX, cg.x);
        maxX = std::max(maxX, cg.x);
        minY = std::min(minY, cg.y);
        maxY = std::max(maxY, cg.y);
    }
    if (!mask.empty() && (mask.x < minX - rough || mask.x + mask.w > maxX + rough || mask.y < minY - rough ||
                          mask.y + mask.h > maxY + rough))
        return false;
    Rect bounded = limit;
    if (mask.empty() || !intersect(bounded, mask)) return true;
    // A clip box that does not hold the drawn area would cut pixels in part.
    if (im.clip.kind == Clip::Kind::Box) {
        const Clip& c = im.clip;
        if (c.x1 > bounded.x * 256 || c.y1 > bounded.y * 256 || c.x2 < (bounded.x + bounded.w) * 256 ||
            c.y2 < (bounded.y + bounded.h) * 256)
            return false;
    }
    // Glyphs reaching past the drawn area are cut to it.
    const bool clipped = mask.w > bounded.w || mask.h > bounded.h;
    Rect area = clipped || overlap ? bounded : Rect{0, 0, width, height};

    // The source as cairo makes it: the colour's premultiplied 16-bit channels.
    auto channel = [](double v) { return static_cast<std::uint16_t>(v * 65535.0 + 0.5); };
    const double a = std::clamp(style.alpha, 0.0, 1.0);
    const double r = ((style.rgb >> 16) & 0xFF) / 255.0, g = ((style.rgb >> 8) & 0xFF) / 255.0,
                 b = (style.rgb & 0xFF) / 255.0;
    const pixman_color_t color{channel(r * a), channel(g * a), channel(b * a), channel(a)};
    pixman_image_t* src = k.solid(color);
    pixman_image_t* dst = k.target(pixels, width, height, stride);
    if (!src || !dst) return false;

    cairo_surface_flush(surface);
    if (overlap) {
        pixman_image_t* scratch = k.scratchMask(area.w, area.h);
        if (!scratch) return false;
        const int words = (k.scratchWidth + 3) / 4;
        auto* bits = reinterpret_cast<unsigned char*>(k.scratchBits.data());
        for (int y = 0; y < area.h; ++y) std::memset(bits + y * words * 4, 0, area.w);
        for (const auto& cg : k.run) {
            const Mask& m = masks.glyphs.find(cg.index)->second;
            if (!m.image) continue;
            Rect box{roundHalfUp(cg.x) + m.x, roundHalfUp(cg.y) + m.y, m.w, m.h};
            const Rect whole = box;
            if (!intersect(box, area)) continue;
            pixman_image_composite32(PIXMAN_OP_ADD, m.image, nullptr, scratch, box.x - whole.x,
                                     box.y - whole.y, 0, 0, box.x - area.x, box.y - area.y, box.w, box.h);
        }
        pixman_image_composite32(PIXMAN_OP_OVER, src, scratch, dst, 0, 0, 0, 0, area.x, area.y, area.w,
                                 area.h);
    } else {
        // One glyph after another, as cairo hands them to pixman, cut to
        // the drawn area only when the glyphs reach past it.
        pixman_glyph_cache_t* cache = k.glyphCache();
        if (!cache) return false;
        pixman_glyph_cache_freeze(cache);
        k.placed.clear();
        bool listed = true;
        for (const auto& cg : k.run) {
            const Mask& m = masks.glyphs.find(cg.index)->second;
            if (!m.image) continue;
            auto* key = reinterpret_cast<void*>(static_cast<std::uintptr_t>(cg.index));
            const void* glyph = pixman_glyph_cache_lookup(cache, font, key);
            if (!glyph) glyph = pixman_glyph_cache_insert(cache, font, key, -m.x, -m.y, m.image);
            if (!glyph) {
                listed = false;
                break;
            }
            k.placed.push_back({roundHalfUp(cg.x), roundHalfUp(cg.y), glyph});
        }
        if (listed) {
            pixman_region32_t region;
            if (clipped) {
                pixman_region32_init_rect(&region, area.x, area.y, static_cast<unsigned>(area.w),
                                          static_cast<unsigned>(area.h));
                pixman_image_set_clip_region32(dst, &region);
            }
            pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, src, dst, 0, 0, 0, 0, cache,
                                            static_cast<int>(k.placed.size()), k.placed.data());
            if (clipped) {
                pixman_image_set_clip_region32(dst, nullptr);
                pixman_region32_fini(&region);
            }
        }
        pixman_glyph_cache_thaw(cache);
        if (!listed) return false;
    }
    cairo_surface_mark_dirty_rectangle(surface, area.x, area.y, area.w, area.h);
    return true;
}

}  // namespace

void paint(native::cairo::Painter& painter, const FontFace& face, const Style& style,
           std::span<const Glyph> glyphs) {
    cairo_t* cr = native::cairo::contextOf(painter);
    if (glyphs.empty() || style.size <= 0 || !face.impl().cairo) return;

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
    if (!paintKept(painter, style, glyphs)) {
        // Room for the glyphs in cairo's form, kept by the painting thread.
        thread_local std::vector<cairo_glyph_t> cg;
        cg.resize(glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) cg[i] = {glyphs[i].index, glyphs[i].x, glyphs[i].y};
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
    }
    cairo_restore(cr);
}

}  // namespace native::text::GlyphPainter
