#pragma once
// A font of the application layer: a face loaded from bytes (embedded
// resources, files) with its name, metrics in font units and a glyph lookup
// per character. Works without any window. An empty font (no bytes loaded,
// or bytes that are no font) has no name of its own, zero metrics, and no
// glyph for any character.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Object.h"

namespace native::text {
class FontFace;
}

namespace hostkit::text {

class Font : public runtime::Object {
public:
    Font() = default;

    // A font with an optional name and no face yet.
    static std::shared_ptr<Font> create(std::optional<std::string> name = std::nullopt);
    void construct(std::optional<std::string> name = std::nullopt);

    // A font read from bytes or a file; null when they hold no font.
    static std::shared_ptr<Font> fromBytes(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<Font> fromFile(const std::string& path);

    // Loads the face into this font (what the embedded font classes do after
    // their constructor). When the font was made without a name, its name
    // becomes the one in the font data: the full name of its name table
    // ("Nokia Cellphone FC Small"), else the family and non-regular style.
    // False (and the font left as it was) when the bytes hold no font.
    bool loadBytes(std::span<const std::uint8_t> bytes, int faceIndex = 0);
    bool loadFile(const std::string& path, int faceIndex = 0);
    // Remembers a file to read on the first use of the face: device fonts are
    // listed by name and only read when something asks for their glyphs.
    void loadFileLater(const std::string& path, int faceIndex = 0);

    // The font's name (given, or read from the font data).
    std::string name;

    // Family and style names of the font data ("" while empty).
    std::string familyName() const;
    std::string styleName() const;
    // Metrics in font units (0 while empty).
    int unitsPerEM() const;
    int ascender() const;
    int descender() const;
    int height() const;
    int underlinePosition() const;
    int underlineThickness() const;
    int numGlyphs() const;

    // The glyph index of one character, 0 when the font has none for it.
    int getGlyph(char32_t character) const;
    // The glyph of the first character of a UTF-8 string (0 for "").
    int getGlyph(std::string_view character) const;
    // One glyph index per character of a UTF-8 string.
    std::vector<int> getGlyphs(std::string_view characters) const;

    // The loaded face (null while empty); shared by fonts that took it over.
    const std::shared_ptr<native::text::FontFace>& face() const;
    bool hasFace() const { return face() != nullptr; }

protected:
    // Takes over another font's name and face (the display layer's font
    // wrappers copy a freshly loaded font this way).
    void adopt(const Font& other);

private:
    bool named_ = false;
    mutable std::shared_ptr<native::text::FontFace> face_;
    mutable std::optional<std::pair<std::string, int>> pendingFile_;
};

}  // namespace hostkit::text
