#pragma once
// The display layer's class for an embedded font: made with no arguments, it
// creates one object of the application-layer font class it wraps (by that
// class's registered name), takes over its name, metrics and face, and then
// runs the display-layer font's constructor without a name, which keeps the
// name taken over. This is the class the font registry is given:
//
//   registerEmbeddedFontWrapper<AssetType::FONT, "__ASSET__assets_fonts_mobo_otf">();
//   // registers "__ASSET__STAGEKIT__assets_fonts_mobo_otf"
//   Font::registerFont(*runtime::Type::byName("__ASSET__STAGEKIT__assets_fonts_mobo_otf"));
//
// When the wrapped class is missing or makes no font, the wrapper is an empty
// font (no name, no glyphs).
#include <memory>

#include "hostkit/utils/AssetType.h"
#include "runtime/FixedName.h"
#include "runtime/Type.h"
#include "stagekit/text/Font.h"

namespace stagekit::text {

template <runtime::FixedName ClassName, runtime::FixedName FontClass>
class EmbeddedFontWrapper : public Font {
public:
    static constexpr const char* className() { return ClassName.c_str(); }
    static constexpr const char* fontClassName() { return FontClass.c_str(); }

    EmbeddedFontWrapper() {
        if (const runtime::Type* type = runtime::Type::byName(FontClass.c_str()))
            if (auto font = std::dynamic_pointer_cast<hostkit::text::Font>(type->createInstance()))
                fromHostkitFont(*font);
        construct();
    }
};

// For a FONT row of a generated asset table ("__ASSET__<rest>"): registers
// the wrapper "__ASSET__STAGEKIT__<rest>" over that class. Other kinds have none.
template <hostkit::utils::AssetType Kind, runtime::FixedName FontClass>
bool registerEmbeddedFontWrapper() {
    if constexpr (Kind == hostkit::utils::AssetType::FONT) {
        static_assert(FontClass.startsWith("__ASSET__"), "a font class name starts with __ASSET__");
        using Wrapper =
            EmbeddedFontWrapper<runtime::rename<"__ASSET__STAGEKIT__", FontClass, 9>(), FontClass>;
        runtime::Type::define<Wrapper>(Wrapper::className()).template super<Font>().factory([] {
            return std::make_shared<Wrapper>();
        });
    }
    return true;
}

}  // namespace stagekit::text
