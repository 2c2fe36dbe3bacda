#pragma once
// The kinds of asset a manifest lists.
#include <optional>
#include <string_view>

namespace hostkit::utils {

enum class AssetType { BINARY, FONT, IMAGE, MUSIC, SOUND, TEMPLATE, TEXT };

// "IMAGE" -> IMAGE, ...; nothing for an unknown name (the match is exact).
std::optional<AssetType> parseAssetType(std::string_view name);
const char* assetTypeName(AssetType type);

}  // namespace hostkit::utils
