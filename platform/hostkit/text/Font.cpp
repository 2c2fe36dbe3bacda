/*
 * Builds fonts whose face comes from bytes, from a file read at once, or from a file remembered
 * and read on first use; every metric and glyph lookup goes through face(), which does that
 * deferred read. construct records whether a name was given, so a later load fills the name from
 * the font data only when none was. A load that fails leaves face, pending file and name as they
 * were, while a successful one clears any pending file. Accessors give "" or 0 while there is no
 * face.
 */
#include "hostkit/text/Font.h"

#include "native/text/FontFace.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "runtime/Utf8.h"

namespace hostkit::text {

RUNTIME_REGISTRATION(hostkit_text_Font) {
    runtime::Type::define<Font>("hostkit.text.Font")
        .factory([] { return Font::create(); })
        .field("name", &Font::name);
}

std::shared_ptr<Font> Font::create(std::optional<std::string> name) {
    auto f = std::make_shared<Font>();
    f->construct(std::move(name));
    return f;
}

// A name given here, even "", marks the font as named, so a later load keeps it.
void Font::construct(std::optional<std::string> n) {
    if (n) {
        name = *n;
        named_ = true;
    }
}

std::shared_ptr<Font> Font::fromBytes(std::span<const std::uint8_t> bytes) {
    auto f = create();
    return f->loadBytes(bytes) ? f : nullptr;
}

std::shared_ptr<Font> Font::fromFile(const std::string& path) {
    auto f = create();
    return f->loadFile(path) ? f : nullptr;
}

bool Font::loadBytes(std::span<const std::uint8_t> bytes, int faceIndex) {
    auto face = native::text::FontFace::fromBytes(bytes, faceIndex);
    if (!face) return false;
    face_ = std::move(face);
    pendingFile_.reset();
    if (!named_) name = face_->fullName();
    return true;
}

bool Font::loadFile(const std::string& path, int faceIndex) {
    auto face = native::text::FontFace::fromFile(path, faceIndex);
    if (!face) return false;
    face_ = std::move(face);
    pendingFile_.reset();
    if (!named_) name = face_->fullName();
    return true;
}

// Dropping the current face makes the next face() call read this path; nothing is read here, so a
// file that holds no font shows up only later, as a null face.
void Font::loadFileLater(const std::string& path, int faceIndex) {
    face_.reset();
    pendingFile_ = std::make_pair(path, faceIndex);
}

const std::shared_ptr<native::text::FontFace>& Font::face() const {
    // The pending entry is cleared even when the read fails, so a bad file is tried once and the
    // font stays empty afterwards.
    if (!face_ && pendingFile_) {
        face_ = native::text::FontFace::fromFile(pendingFile_->first, pendingFile_->second);
        pendingFile_.reset();
    }
    return face_;
}

void Font::adopt(const Font& other) {
    name = other.name;
    // A non-empty name also counts as given, so the adopting font keeps it through a later load.
    named_ = other.named_ || !other.name.empty();
    // Calling face() rather than copying face_ reads the other font's deferred file first, and
    // that read clears its pending entry before the next line copies it.
    face_ = other.face();
    pendingFile_ = other.pendingFile_;
}

std::string Font::familyName() const { return face() ? face()->familyName() : std::string(); }
std::string Font::styleName() const { return face() ? face()->styleName() : std::string(); }
int Font::unitsPerEM() const { return face() ? face()->metrics().unitsPerEm : 0; }
int Font::ascender() const { return face() ? face()->metrics().ascender : 0; }
int Font::descender() const { return face() ? face()->metrics().descender : 0; }
int Font::height() const { return face() ? face()->metrics().height : 0; }
int Font::underlinePosition() const { return face() ? face()->metrics().underlinePosition : 0; }
int Font::underlineThickness() const { return face() ? face()->metrics().underlineThickness : 0; }
int Font::numGlyphs() const { return face() ? face()->numGlyphs() : 0; }

int Font::getGlyph(char32_t character) const {
    return face() ? static_cast<int>(face()->glyphIndex(character)) : 0;
}

// Only the first code point is decoded and the rest is ignored, so "ab" gives the glyph of "a".
int Font::getGlyph(std::string_view character) const {
    if (character.empty()) return 0;
    std::size_t pos = 0;
    return getGlyph(runtime::Utf8::next(character, pos));
}

std::vector<int> Font::getGlyphs(std::string_view characters) const {
    std::vector<int> out;
    // Each decoded code point gets its own entry, 0 where the face has no glyph, so the result has
    // one entry per character, not per byte.
    for (char32_t c : runtime::Utf8::decode(characters)) out.push_back(getGlyph(c));
    return out;
}

}  // namespace hostkit::text
