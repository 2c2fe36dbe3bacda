#pragma once
// The kinds of asset a manifest lists.
#include <cstddef>
#include <optional>
#include <string_view>

namespace hostkit::utils {

enum class AssetType { BINARY, FONT, IMAGE, MUSIC, SOUND, TEMPLATE, TEXT };

// "IMAGE" -> IMAGE, ...; nothing for an unknown name (the match is exact).
std::optional<AssetType> parseAssetType(std::string_view name);
const char* assetTypeName(AssetType type);

// The largest file an asset of this kind may be read from: 64 MiB for an
// image, a sound or binary data, 128 MiB for music, 32 MiB for a font,
// 16 MiB for a text or a template. The game's largest file is under 2 MiB;
// the bounds keep a wrong or hostile file from filling the memory.
std::size_t maxAssetBytes(AssetType type);

}  // namespace hostkit::utils
