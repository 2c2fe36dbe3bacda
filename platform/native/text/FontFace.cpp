/*
 * Loads a font face from memory with FreeType and builds a cairo font face and a HarfBuzz font
 * over the same bytes. fromBytes copies the bytes into one shared vector, and the Impl, the holder
 * in cairo's user data and the HarfBuzz blob each hold a reference, so the data lives as long as
 * any of them. Creating and releasing FreeType faces both take one mutex around the process-wide
 * library. glyphTop answers from a per-face table filled on demand, and shape splits text into
 * script segments and shapes each with a per-thread buffer.
 */
#include "native/text/FontFace.h"

#include <climits>
#include <cstdint>
#include <mutex>

#include "native/text/FontFaceImpl.h"
#include "runtime/Exception.h"
#include "runtime/File.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

namespace native::text {

namespace {

std::mutex& libraryMutex() {
    static std::mutex m;
    return m;
}

// One FreeType library for the process; it lives until the process ends, so
// faces released late (cairo keeps some in its caches) still find it.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        // A failed init leaves lib null for good: it is not retried, and fromBytes then returns
        // null for every face.
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// Only its address matters: it names the slot in the cairo face's user data that holds the
// FtHolder.
const cairo_user_data_key_t kFaceKey{};

// Pairs the FreeType face with a reference to the bytes it reads, so they are freed together when
// cairo drops the face.
struct FtHolder {
    FT_Face face;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

// Takes the same mutex as fromBytes, so releasing a face never overlaps creating another on the
// shared library; the holder, and with it one reference to the bytes, goes after.
void releaseFtFace(void* p) {
    auto* h = static_cast<FtHolder*>(p);
    {
        std::lock_guard<std::mutex> lock(libraryMutex());
        FT_Done_Face(h->face);
    }
    delete h;
}

// HarfBuzz's destroy callback for the blob: it deletes the heap-held shared_ptr made in fromBytes,
// dropping that reference to the bytes.
void releaseBlobBytes(void* p) { delete static_cast<std::shared_ptr<const std::vector<std::uint8_t>>*>(p); }

// Writes one code point as 1 to 4 bytes; for example U+00E9 takes the second branch and gives
// 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads big-endian 16-bit units, dropping a trailing odd byte. A high surrogate followed by a low
// one combines: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate of
// either kind becomes U+FFFD, and the unit after an unpaired high surrogate is read on its own.
std::string decodeUtf16Be(const FT_Byte* s, FT_UInt len) {
    std::string out;
    for (FT_UInt i = 0; i + 1 < len; i += 2) {
        char32_t c = (static_cast<char32_t>(s[i]) << 8) | s[i + 1];
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < len) {
            char32_t lo = (static_cast<char32_t>(s[i + 2]) << 8) | s[i + 3];
            if (lo >= 0xDC00 && lo < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

// A name-table entry as UTF-8: Windows Unicode entries first (US English
// preferred), then Unicode-platform ones, then Macintosh Roman (ASCII part).
std::string sfntName(FT_Face face, FT_UShort nameId) {
    FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    int bestScore = 0;
    std::string best;
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName n;
        if (FT_Get_Sfnt_Name(face, i, &n) != 0 || n.name_id != nameId || n.string_len == 0) continue;
        int score = 0;
        std::string text;
        if (n.platform_id == TT_PLATFORM_MICROSOFT &&
            (n.encoding_id == TT_MS_ID_UNICODE_CS || n.encoding_id == TT_MS_ID_UCS_4)) {
            score = n.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 4 : 3;
            text = decodeUtf16Be(n.string, n.string_len);
        } else if (n.platform_id == TT_PLATFORM_APPLE_UNICODE) {
            score = 2;
            text = decodeUtf16Be(n.string, n.string_len);
        } else if (n.platform_id == TT_PLATFORM_MACINTOSH && n.encoding_id == TT_MAC_ID_ROMAN) {
            score = 1;
            for (FT_UInt k = 0; k < n.string_len; ++k) {
                auto c = static_cast<char32_t>(n.string[k]);
                appendUtf8(text, c < 0x80 ? c : 0xFFFD);
            }
        }
        // Strict greater-than keeps the first entry of the best score, so later entries of equal
        // score do not replace it, and an entry that decodes to nothing never wins.
        if (score > bestScore && !text.empty()) {
            bestScore = score;
            best = std::move(text);
        }
    }
    return best;
}

// The style names for which fullName is the family alone: family Sans with style Regular gives
// Sans, with style Bold gives Sans Bold.
bool isRegularStyle(const std::string& s) {
    return s.empty() || s == "Regular" || s == "Book" || s == "Normal" || s == "Roman" || s == "Plain";
}

}  // namespace

// Either pointer is null when fromBytes returned before making it, so both are checked.
FontFace::Impl::~Impl() {
    if (hb) hb_font_destroy(hb);
    if (cairo) cairo_font_face_destroy(cairo);  // releases the FreeType face with its last reference
}

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

// The copy means the face never depends on the caller's buffer. Null comes back for empty data, a
// negative index, a library that failed to start, bytes FreeType rejects, or a face that is not
// scalable or has zero units per em; shape and the HarfBuzz scale divide by, or are set from, that
// value.
std::shared_ptr<FontFace> FontFace::fromBytes(std::span<const std::uint8_t> data, int index) {
    if (data.empty() || index < 0) return nullptr;
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
    FT_Face ft = nullptr;
    {
        std::lock_guard<std::mutex> lock(libraryMutex());
        FT_Library lib = library();
        if (!lib) return nullptr;
        if (FT_New_Memory_Face(lib, bytes->data(), static_cast<FT_Long>(bytes->size()), index, &ft) != 0)
            return nullptr;
        if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
            FT_Done_Face(ft);
            return nullptr;
        }
        FT_Select_Charmap(ft, FT_ENCODING_UNICODE);
    }

    auto impl = std::make_unique<Impl>();
    impl->bytes = bytes;
    impl->ft = ft;
    impl->family = ft->family_name ? ft->family_name : "";
    impl->style = ft->style_name ? ft->style_name : "";
    impl->bold = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    impl->italic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // Only SFNT fonts carry a name table; other formats build the full name from family and style.
    std::string full = FT_IS_SFNT(ft) ? sfntName(ft, TT_NAME_ID_FULL_NAME) : std::string();
    if (full.empty()) full = isRegularStyle(impl->style) ? impl->family : impl->family + " " + impl->style;
    impl->full = full;

    FaceMetrics& m = impl->metrics;
    m.unitsPerEm = ft->units_per_EM;
    m.ascender = ft->ascender;
    m.descender = ft->descender;
    m.height = ft->height;
    // When both are zero, the face's bounding box gives them instead, its top and bottom in font
    // units.
    if (m.ascender == 0 && m.descender == 0) {
        m.ascender = static_cast<int>(ft->bbox.yMax);
        m.descender = static_cast<int>(ft->bbox.yMin);
    }
    // Height is raised to at least the ascender-to-descender span: ascender 800, descender -200
    // and height 900 give height 1000.
    if (m.height < m.ascender - m.descender) m.height = m.ascender - m.descender;
    m.underlinePosition = ft->underline_position;
    // A zero or negative thickness becomes a twentieth of the em: 50 units for a 1000-unit em, 102
    // for 2048.
    m.underlineThickness = ft->underline_thickness > 0 ? ft->underline_thickness : m.unitsPerEm / 20;

    // cairo owns the FreeType face from here on: it is released (with the
    // bytes it reads) when cairo lets go of its last reference.
    impl->cairo = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    // The holder takes its own reference to the bytes, so the FreeType face can outlive this
    // FontFace in cairo's caches.
    auto* holder = new FtHolder{ft, bytes};
    // If cairo cannot store the holder, the cairo face is dropped and the FreeType face released
    // here directly, and no FontFace is made.
    if (cairo_font_face_set_user_data(impl->cairo, &kFaceKey, holder, releaseFtFace) !=
        CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(impl->cairo);
        releaseFtFace(holder);
        impl->cairo = nullptr;
        return nullptr;
    }

    // A separate heap shared_ptr gives the HarfBuzz blob its own reference to the bytes, freed
    // through releaseBlobBytes when the blob's last user goes.
    auto* blobOwner = new std::shared_ptr<const std::vector<std::uint8_t>>(bytes);
    hb_blob_t* blob =
        hb_blob_create(reinterpret_cast<const char*>(bytes->data()), static_cast<unsigned>(bytes->size()),
                       HB_MEMORY_MODE_READONLY, blobOwner, releaseBlobBytes);
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
    // The blob and face are released as soon as the next object holds them, dropping only this
    // function's references.
    hb_blob_destroy(blob);
    impl->hb = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    // Positions in font units: scaled to pixels by size / unitsPerEm.
    hb_font_set_scale(impl->hb, m.unitsPerEm, m.unitsPerEm);

    return std::shared_ptr<FontFace>(new FontFace(std::move(impl)));
}

std::shared_ptr<FontFace> FontFace::fromFile(const std::string& path, int index) {
    // A regular file of at most 32 MiB: font files are a few MiB at most.
    std::vector<std::uint8_t> data;
    try {
        data = runtime::File::readBytes(path, std::size_t(32) << 20);
    } catch (const runtime::Exception&) {
        return nullptr;
    }
    return fromBytes(data, index);
}

const std::string& FontFace::familyName() const { return impl_->family; }
const std::string& FontFace::styleName() const { return impl_->style; }
const std::string& FontFace::fullName() const { return impl_->full; }
bool FontFace::isBold() const { return impl_->bold; }
bool FontFace::isItalic() const { return impl_->italic; }
int FontFace::numGlyphs() const { return static_cast<int>(impl_->ft->num_glyphs); }
const FaceMetrics& FontFace::metrics() const { return impl_->metrics; }

std::uint32_t FontFace::glyphIndex(char32_t c) const {
    // Values above U+10FFFF are outside Unicode and give 0 without asking HarfBuzz.
    if (c > 0x10FFFF) return 0;
    hb_codepoint_t g = 0;
    return hb_font_get_nominal_glyph(impl_->hb, c, &g) ? g : 0;
}

namespace {

// glyphTop's marks in its table: not looked up yet, and no ink.
constexpr std::int32_t kTopUnknown = INT32_MIN;
constexpr std::int32_t kTopNone = INT32_MIN + 1;

}  // namespace

// The table is made on the first call for any glyph and sized to the face's glyph count; call_once
// stops two first callers from both making it. Each entry moves once from kTopUnknown to a top or
// to kTopNone, so relaxed loads and stores suffice.
std::optional<int> FontFace::glyphTop(std::uint32_t glyph) const {
    const auto count = static_cast<std::uint32_t>(impl_->ft->num_glyphs);
    if (glyph >= count) return std::nullopt;
    Impl& im = *impl_;
    std::call_once(im.topsMade, [&] {
        im.tops = std::make_unique<std::atomic<std::int32_t>[]>(count);
        for (std::uint32_t i = 0; i < count; ++i) im.tops[i].store(kTopUnknown, std::memory_order_relaxed);
    });
    std::int32_t top = im.tops[glyph].load(std::memory_order_relaxed);
    if (top == kTopUnknown) {
        // The outline's own extremes, unhinted, in font units (the font's
        // scale is its units per em).
        hb_glyph_extents_t e{};
        // A glyph whose extents cannot be had, or whose width or height is zero, has no ink. With
        // the positive scale set in fromBytes, y_bearing is the outline's top measured upward: a
        // glyph reaching 700 units above the baseline gives 700.
        const bool inked = hb_font_get_glyph_extents(im.hb, glyph, &e) && e.width != 0 && e.height != 0;
        top = inked ? e.y_bearing : kTopNone;
        im.tops[glyph].store(top, std::memory_order_relaxed);
    }
    if (top == kTopNone) return std::nullopt;
    return top;
}

namespace {

// Scripts that never open a segment of their own and join the segment around them: common,
// inherited (combining marks), unknown and invalid.
bool isWeakScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN ||
           s == HB_SCRIPT_INVALID;
}

}  // namespace

namespace {

// The shaping buffer of the calling thread, emptied for each run and kept
// with its room.
hb_buffer_t* shapingBuffer() {
    struct Owner {
        hb_buffer_t* buffer = hb_buffer_create();
        ~Owner() { hb_buffer_destroy(buffer); }
    };
    // One per thread, so calls to shape on several threads never share a buffer; Owner frees it
    // when its thread ends.
    thread_local Owner owner;
    hb_buffer_clear_contents(owner.buffer);
    return owner.buffer;
}

}  // namespace

// Allocates a new vector on every call; the overload taking out reuses that vector's room.
std::vector<ShapedGlyph> FontFace::shape(std::u32string_view text, std::size_t begin, std::size_t end,
                                         double size, bool kerning) const {
    std::vector<ShapedGlyph> out;
    shape(text, begin, end, size, kerning, out);
    return out;
}

void FontFace::shape(std::u32string_view text, std::size_t begin, std::size_t end, double size, bool kerning,
                     std::vector<ShapedGlyph>& out) const {
    out.clear();
    // end is cut to the text's length, and an empty or reversed range gives no glyphs.
    if (end > text.size()) end = text.size();
    if (begin >= end) return;
    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    // HarfBuzz positions come out in font units and are scaled here: at size 16 with 2048 units
    // per em, an advance of 1229 units becomes 1229 × 16 / 2048 ≈ 9.6 pixels.
    const double scale = size / impl_->metrics.unitsPerEm;
    hb_feature_t noKern;
    // Built on every call, but passed to hb_shape only when kerning is off, where it turns kern
    // off for the whole buffer.
    hb_feature_from_string("-kern", -1, &noKern);

    std::size_t segStart = begin;
    while (segStart < end) {
        // A segment runs while the script stays the same; neutral characters
        // (spaces, digits, punctuation) join the segment they are in.
        hb_script_t script = HB_SCRIPT_COMMON;
        std::size_t segEnd = segStart;
        // For "A1Б", A sets Latin, 1 is weak and joins it, and Б is Cyrillic, so the segment ends
        // before it. A segment of only weak characters keeps Common and is shaped as Latin.
        for (; segEnd < end; ++segEnd) {
            hb_script_t s = hb_unicode_script(uf, text[segEnd]);
            if (isWeakScript(s)) continue;
            if (isWeakScript(script)) {
                script = s;
            } else if (s != script) {
                break;
            }
        }
        if (isWeakScript(script)) script = HB_SCRIPT_LATIN;

        hb_buffer_t* buf = shapingBuffer();
        // The whole text goes in and only the segment is marked as the item range, so HarfBuzz
        // sees the characters around it as context and clusters come out as indices into text
        // itself.
        hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data()),
                            static_cast<int>(text.size()), static_cast<unsigned>(segStart),
                            static_cast<int>(segEnd - segStart));
        hb_buffer_set_script(buf, script);
        // The direction follows the script, so a right-to-left segment's glyphs come out right to
        // left.
        hb_buffer_set_direction(buf, hb_script_get_horizontal_direction(script));
        hb_buffer_set_language(buf, hb_language_get_default());
        // A null feature list with count 0 shapes with HarfBuzz's default features, kerning among
        // them.
        hb_shape(impl_->hb, buf, kerning ? nullptr : &noKern, kerning ? 0 : 1);

        unsigned n = 0;
        // Both arrays have n entries, one per output glyph; after shaping, an info's codepoint
        // field holds the glyph index.
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        for (unsigned i = 0; i < n; ++i) {
            out.push_back({info[i].codepoint, info[i].cluster, pos[i].x_advance * scale,
                           pos[i].y_advance * scale, pos[i].x_offset * scale, pos[i].y_offset * scale});
        }
        segStart = segEnd;
    }
}

}  // namespace native::text
