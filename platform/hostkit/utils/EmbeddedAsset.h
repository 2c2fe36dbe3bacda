#pragma once
// The classes of embedded assets: one class per resource, created by name by
// the asset library from a manifest entry's "className".
//
//   EmbeddedImage<class name, resource name>  an Image decoded from the PNG resource
//   EmbeddedBytes<class name, resource name>  a Bytes sharing the resource (sounds, files)
//   EmbeddedFont<class name, resource name>   a Font loaded from the resource; made
//                                             without a name, it takes the font's own
//
// Each class has a static `resourceName`, set to its resource name at start-up
// (and reflected as the field "resourceName"). Made with no arguments the object
// is complete: the pixels, the bytes or the face of its resource, read anew on
// each construction. The arguments of the base class's constructor are
// accepted and ignored. A missing resource gives an empty image, buffer or font.
//
// A .cpp registers the classes of a generated table, one line per row:
//   registerEmbeddedAsset<AssetType::IMAGE, "__ASSET__assets_images_halo_png",
//                         "__ASSET__:image___ASSET__assets_images_halo_png">();
#include <memory>
#include <string>

#include "hostkit/graphics/Image.h"
#include "hostkit/text/Font.h"
#include "hostkit/utils/AssetType.h"
#include "hostkit/utils/Bytes.h"
#include "runtime/FixedName.h"
#include "runtime/Resources.h"
#include "runtime/Type.h"

namespace hostkit::utils {

template <runtime::FixedName ClassName, runtime::FixedName Resource>
class EmbeddedImage : public graphics::Image {
public:
    static inline std::string resourceName = Resource.c_str();
    static constexpr const char* className() { return ClassName.c_str(); }

    // (buffer, offsetX, offsetY, width, height, colour, type): all ignored.
    template <class... Ignored>
    requires(sizeof...(Ignored) <= 7) explicit EmbeddedImage(const Ignored&...) {
        loadResource(resourceName);
    }
};

template <runtime::FixedName ClassName, runtime::FixedName Resource>
class EmbeddedBytes : public Bytes {
public:
    static inline std::string resourceName = Resource.c_str();
    static constexpr const char* className() { return ClassName.c_str(); }

    // (length, data): both ignored; the buffer is the resource's own bytes.
    template <class... Ignored>
    requires(sizeof...(Ignored) <= 2) explicit EmbeddedBytes(const Ignored&...) {
        shareResource(resourceName);
    }
};

template <runtime::FixedName ClassName, runtime::FixedName Resource>
class EmbeddedFont : public text::Font {
public:
    static inline std::string resourceName = Resource.c_str();
    static constexpr const char* className() { return ClassName.c_str(); }

    EmbeddedFont() {
        construct();
        if (auto bytes = runtime::Resources::get(resourceName)) loadBytes(*bytes);
    }
};

// Registers one asset class by its name, with its base class as the super class.
template <class T, class Base>
bool registerEmbedded() {
    runtime::Type::define<T>(T::className())
        .template super<Base>()
        .factory([] { return std::make_shared<T>(); })
        .custom(
            "resourceName", [](runtime::Object&) { return runtime::Dynamic(T::resourceName); },
            [](runtime::Object&, const runtime::Dynamic& v) { T::resourceName = v.toString(); });
    return true;
}

// The class of one row of a generated asset table: an image for IMAGE, a byte
// buffer for SOUND and MUSIC (and any other kind), a font for FONT.
template <AssetType Kind, runtime::FixedName ClassName, runtime::FixedName Resource>
bool registerEmbeddedAsset() {
    if constexpr (Kind == AssetType::IMAGE) {
        return registerEmbedded<EmbeddedImage<ClassName, Resource>, graphics::Image>();
    } else if constexpr (Kind == AssetType::FONT) {
        return registerEmbedded<EmbeddedFont<ClassName, Resource>, text::Font>();
    } else {
        return registerEmbedded<EmbeddedBytes<ClassName, Resource>, Bytes>();
    }
}

}  // namespace hostkit::utils
