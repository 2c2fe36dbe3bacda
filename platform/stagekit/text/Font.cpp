/*
 * Keeps the display layer's font registry: registered fonts in registration order, the same fonts
 * filed by name, and a generation counter raised on every change so that text fields know their
 * chosen faces may be stale. Installed fonts are listed separately, built once on first use from
 * the fontconfig families. Font is also defined in the runtime type system, with its fontName,
 * fontStyle and fontType properties. Lookup by name tries the exact name first, then a registered
 * face's family name.
 */
#include "stagekit/text/Font.h"

#include <map>

#include "native/text/FontConfig.h"
#include "native/text/FontFace.h"
#include "runtime/Exception.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "runtime/Utf8.h"
#include "stagekit/text/FontStyle.h"
#include "stagekit/text/FontType.h"

namespace stagekit::text {

namespace {

struct Registry {
    // Raised by registerFont and unregisterAll; TextField::ensureLayout compares it with the value
    // from its last layout.
    unsigned generation = 1;
    std::vector<std::shared_ptr<Font>> list;
    // A name registered twice keeps both fonts in list, but only the later one here.
    std::map<std::string, std::shared_ptr<Font>> byName;
};

Registry& registry() {
    // Never destroyed: fonts may be looked up while static objects go away.
    static Registry* r = new Registry();
    return *r;
}

RUNTIME_REGISTRATION(stagekit_text_Font) {
    runtime::Type::define<Font>("stagekit.text.Font")
        .super<hostkit::text::Font>()
        .factory([] { return Font::create(); })
        .property("fontName", &Font::get_fontName, &Font::set_fontName)
        .property("fontStyle", &Font::get_fontStyle)
        .property("fontType", &Font::get_fontType);
}
}  // namespace

class FontRegistry {
public:
    static std::vector<std::shared_ptr<Font>>& deviceFonts() {
        // Built once on the first call and never freed; later calls return the same list, whatever
        // fonts get installed afterwards.
        static auto* fonts = new std::vector<std::shared_ptr<Font>>([] {
            std::vector<std::shared_ptr<Font>> out;
            for (const auto& family : native::text::FontConfig::families()) {
                auto f = Font::create(family);
                f->device_ = true;
                // A family with no matching file is still listed; it only has no file queued for
                // loading.
                if (auto file = native::text::FontConfig::match(family))
                    f->loadFileLater(file->path, file->index);
                out.push_back(f);
            }
            return out;
        }());
        return *fonts;
    }
};

std::shared_ptr<Font> Font::create(std::optional<std::string> name) {
    auto f = std::make_shared<Font>();
    f->construct(std::move(name));
    return f;
}

void Font::construct(std::optional<std::string> n) { hostkit::text::Font::construct(std::move(n)); }

void Font::fromHostkitFont(const hostkit::text::Font& font) { adopt(font); }

// A font without a face reads as regular.
std::string Font::get_fontStyle() const {
    auto f = face();
    if (!f) return FontStyle::REGULAR;
    if (f->isBold() && f->isItalic()) return FontStyle::BOLD_ITALIC;
    if (f->isBold()) return FontStyle::BOLD;
    if (f->isItalic()) return FontStyle::ITALIC;
    return FontStyle::REGULAR;
}

std::string Font::get_fontType() const {
    if (device_) return FontType::DEVICE;
    return FontType::EMBEDDED;
}

// A glyph index of 0 counts as missing, so one unsupported character makes the whole text fail.
bool Font::hasGlyphs(std::string_view text) const {
    for (char32_t c : runtime::Utf8::decode(text)) {
        if (getGlyph(c) == 0) return false;
    }
    return true;
}

void Font::registerFont(const runtime::Type& fontClass) {
    auto obj = fontClass.createInstance();
    auto font = std::dynamic_pointer_cast<Font>(obj);
    // The instance made for the check is discarded and nothing is registered.
    if (!font) throw runtime::Exception("Font.registerFont: " + fontClass.name() + " is not a font class");
    registerFont(font);
}

void Font::registerFont(const std::shared_ptr<Font>& font) {
    if (!font) throw runtime::Exception("Font.registerFont: no font");
    auto& r = registry();
    r.list.push_back(font);
    r.byName[font->name] = font;
    ++r.generation;
}

std::vector<std::shared_ptr<Font>> Font::enumerateFonts(bool enumerateDeviceFonts) {
    std::vector<std::shared_ptr<Font>> out = registry().list;
    if (enumerateDeviceFonts) {
        const auto& dev = FontRegistry::deviceFonts();
        out.insert(out.end(), dev.begin(), dev.end());
    }
    return out;
}

// The map lookup is case-sensitive; the family fallback only looks at fonts that have a face, in
// registration order.
std::shared_ptr<Font> Font::findRegistered(const std::string& n) {
    auto& r = registry();
    if (auto it = r.byName.find(n); it != r.byName.end()) return it->second;
    for (const auto& f : r.list) {
        if (f->hasFace() && f->familyName() == n) return f;
    }
    return nullptr;
}

// Installed fonts from deviceFonts are kept; only registered ones are forgotten.
void Font::unregisterAll() {
    auto& r = registry();
    r.list.clear();
    r.byName.clear();
    ++r.generation;
}

unsigned Font::registryGeneration() { return registry().generation; }

}  // namespace stagekit::text
