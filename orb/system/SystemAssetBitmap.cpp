/*
 * Reads a named embedded resource, decodes it as an image and hands its size and pixels to the
 * bitmap; each failure returns false before the bitmap is touched.
 */
#include "orb/system/SystemAssetBitmap.h"

#include "hostkit/graphics/Image.h"
#include "hostkit/utils/Bytes.h"

namespace orb::system {

bool loadEmbeddedPicture(stagekit::display::BitmapData& bitmap, const std::string& resourceName,
                         bool transparent) {
    const auto bytes = hostkit::utils::Bytes::ofResource(resourceName);
    if (!bytes) return false;
    const auto image = hostkit::graphics::Image::fromBytes(bytes->span());
    if (!image) return false;
    // This is reached only after both the resource lookup and the decoding have succeeded.
    bitmap.takeOver(image->get_width(), image->get_height(), image->pixels(), transparent);
    return true;
}

}  // namespace orb::system
