// The engine's asset classes, one per asset row of the generated table
// orb/resources/EngineAssets.inc: the default and debugger fonts (with their
// display-layer classes "__ASSET__STAGEKIT__orb_fonts_..."), the logo and
// button images and the two sounds, each registered by name. Rows of classes
// that read their own resource (icons, data files) belong to their users.
#include "hostkit/utils/EmbeddedAsset.h"
#include "runtime/Registration.h"
#include "stagekit/text/EmbeddedFontWrapper.h"

RUNTIME_REGISTRATION(orb_resources_EngineAssetClasses) {
    using hostkit::utils::AssetType;

#define ORB_ASSET(kind, id, className, resourceName) \
    hostkit::utils::registerEmbeddedAsset<AssetType::kind, #className, resourceName>();
#include "orb/resources/EngineAssets.inc"

#define ORB_ASSET(kind, id, className, resourceName) \
    stagekit::text::registerEmbeddedFontWrapper<AssetType::kind, #className>();
#include "orb/resources/EngineAssets.inc"
}
