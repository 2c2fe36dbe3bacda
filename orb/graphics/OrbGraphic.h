#pragma once
// One cached bitmap of the graphic cache, under its text key, with a use count
// and a persist flag. This is the part the cache itself works with; loading
// from assets, frames and the graphic's shader come with the sprite classes.
#include <memory>
#include <optional>
#include <string>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Object.h"

namespace orb::graphics {

class OrbGraphic : public runtime::Object, public util::IOrbDestroyable {
    ORB_CLASS(OrbGraphic, void)

    void construct() {}
    // Releases the graphic (after it has left the cache).
    void destroy() override;
    // Reloads the bitmap from its asset source, if it has one.
    virtual void onAssetsReload();
    // Reloads a bitmap that has been dumped.
    virtual void onContext();

    std::optional<std::string> key;
    std::optional<std::string> assetsKey;
    // Survives the cache clearing at a state switch.
    bool persist = false;
    int useCount = 0;
    bool isDumped = false;
};

}  // namespace orb::graphics
