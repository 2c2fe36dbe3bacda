#pragma once
// A font of the display layer, and the registry of fonts that text fields
// use by name. registerFont makes one instance of a font class, appends it to
// the list and files it under its name; from then on a TextField whose
// format names that font draws with it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostkit/text/Font.h"

namespace runtime {
class Type;
}

namespace stagekit::text {

class Font : public hostkit::text::Font {
public:
    Font() = default;

    // A font with an optional name. Made without one it keeps the name it
    // already holds (a wrapper that took over a loaded font keeps its name).
    static std::shared_ptr<Font> create(std::optional<std::string> name = std::nullopt);
    void construct(std::optional<std::string> name = std::nullopt);

    // Takes over name, metrics and face of an application-layer font.
    void fromHostkitFont(const hostkit::text::Font& font);

    std::string get_fontName() const { return name; }
    std::string set_fontName(const std::string& v) { return name = v; }
    // FontStyle: from the face's own style.
    std::string get_fontStyle() const;
    // FontType: DEVICE for installed fonts, EMBEDDED for registered ones.
    std::string get_fontType() const;

    // True when the font has a glyph for every character of the UTF-8 text
    // (the empty text included).
    bool hasGlyphs(std::string_view text) const;

    // Registers a class of the class registry (it must make a Font); throws
    // runtime::Exception for a class that is not one.
    static void registerFont(const runtime::Type& fontClass);
    // Registers a class by type: one instance made with create().
    template <class T>
    static void registerFont() {
        registerFont(std::static_pointer_cast<Font>(T::create()));
    }
    // Registers an instance.
    static void registerFont(const std::shared_ptr<Font>& font);

    // The registered fonts in order; with device fonts, every installed
    // family after them (read from disk only when their glyphs are needed).
    static std::vector<std::shared_ptr<Font>> enumerateFonts(bool enumerateDeviceFonts = false);

    // The registered font filed under this name (the last one registered with
    // it), else the first whose family name it is; null when none.
    static std::shared_ptr<Font> findRegistered(const std::string& name);

    // Forgets every registered font (tests start from an empty registry).
    static void unregisterAll();
    // Grows whenever the registry changes (text fields then look again).
    static unsigned registryGeneration();

private:
    bool device_ = false;
    friend class FontRegistry;
};

}  // namespace stagekit::text
