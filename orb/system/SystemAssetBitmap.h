#pragma once
// Fills a bitmap from an embedded PNG resource (shared by the engine's
// picture classes).
#include <string>

#include "stagekit/display/BitmapData.h"

namespace orb::system {

// Decodes the resource into the bitmap, which takes the picture's size.
// False, and the bitmap left as it was, when the program holds no such
// resource (it was not linked in) or the resource is not a picture.
bool loadEmbeddedPicture(stagekit::display::BitmapData& bitmap, const std::string& resourceName,
                         bool transparent);

}  // namespace orb::system
