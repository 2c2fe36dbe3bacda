// The game's asset classes, one per row of the generated table
// assets/GameAssets.inc: an image class for each image, a byte buffer class
// for each sound and an application-layer font class for each font (named
// "__ASSET__" + the mangled id), and for each font the display layer's class
// "__ASSET__STAGEKIT__..." that the font registry is given. Every class is
// registered by name; the names and resource names exist only in the table.
#include "hostkit/utils/EmbeddedAsset.h"
#include "runtime/Registration.h"
#include "stagekit/text/EmbeddedFontWrapper.h"

RUNTIME_REGISTRATION(game_GameAssets) {
    using hostkit::utils::AssetType;

#define ORB_ASSET(kind, id, className, resourceName) \
    hostkit::utils::registerEmbeddedAsset<AssetType::kind, #className, resourceName>();
#include "assets/GameAssets.inc"

#define ORB_ASSET(kind, id, className, resourceName) \
    stagekit::text::registerEmbeddedFontWrapper<AssetType::kind, #className>();
#include "assets/GameAssets.inc"
}
