#pragma once
// One font face loaded with FreeType from bytes in memory (or a file), with
// HarfBuzz shaping on the same data. The heavy library headers stay in the
// .cpp: callers see names, metrics, glyph lookup and shaped glyph runs.
//
// Shaping uses the font's own (unhinted) outlines and advances, so the same
// text at the same size always gives the same positions, whatever the screen.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace native::text {

// Vertical and underline metrics in font units (see unitsPerEm).
struct FaceMetrics {
    int unitsPerEm = 1000;
    int ascender = 800;    // above the baseline, positive
    int descender = -200;  // below the baseline, negative
    int height = 1000;     // ascender - descender + line gap
    int underlinePosition = -100;
    int underlineThickness = 50;
};

// One glyph out of the shaper, in pixels at the size asked for.
struct ShapedGlyph {
    std::uint32_t glyph = 0;    // glyph index in the face (0 is the missing glyph)
    std::uint32_t cluster = 0;  // index of the first character it stands for
    double xAdvance = 0;
    double yAdvance = 0;
    double xOffset = 0;
    double yOffset = 0;  // positive is up (font convention)
};

class FontFace {
public:
    struct Impl;

    // A face from a copy of the bytes; null when FreeType cannot read them or
    // the face has no scalable outlines.
    static std::shared_ptr<FontFace> fromBytes(std::span<const std::uint8_t> bytes, int index = 0);
    static std::shared_ptr<FontFace> fromFile(const std::string& path, int index = 0);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& familyName() const;
    const std::string& styleName() const;
    // The full name of the name table (name ID 4), or the family followed by
    // the style when the style is not a regular one and no full name exists.
    const std::string& fullName() const;
    bool isBold() const;
    bool isItalic() const;
    int numGlyphs() const;
    const FaceMetrics& metrics() const;

    // The glyph index of a character; 0 when the face has no glyph for it.
    std::uint32_t glyphIndex(char32_t c) const;

    // How far a glyph's outline reaches above the baseline, in font units
    // (negative for a glyph wholly below it); nothing for a glyph without
    // ink (a space) or an index the face does not have. An accented capital
    // reaches above the ascender, by a quarter of the em in some faces.
    // Looked up once per glyph and kept.
    std::optional<int> glyphTop(std::uint32_t glyph) const;

    // Shapes text[begin, end) with the whole of text as context, at an em size
    // of `size` pixels. Runs of different scripts are shaped apart; glyphs come
    // in visual order within each run, clusters index into `text`.
    std::vector<ShapedGlyph> shape(std::u32string_view text, std::size_t begin, std::size_t end, double size,
                                   bool kerning = true) const;
    // The same into `out` (emptied first), whose room is kept: text shaped
    // again and again takes no new memory once the room suffices.
    void shape(std::u32string_view text, std::size_t begin, std::size_t end, double size, bool kerning,
               std::vector<ShapedGlyph>& out) const;

    Impl& impl() const { return *impl_; }

private:
    explicit FontFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace native::text
