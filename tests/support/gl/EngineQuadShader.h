#pragma once
// The engine's quad shader sources (orb/graphics/tile/OrbGraphicsShaderSource.h,
// a header of its own that needs no engine library), for render tests and
// the frame benchmark that draw engine-like batches below the engine.
#include <string>

#include "orb/graphics/tile/OrbGraphicsShaderSource.h"

namespace testsupport {

inline const std::string& engineQuadVertex() {
    static const std::string s = orb::graphics::tile::OrbGraphicsShaderSource::vertex;
    return s;
}

inline const std::string& engineQuadFragment() {
    static const std::string s = orb::graphics::tile::OrbGraphicsShaderSource::fragment;
    return s;
}

}  // namespace testsupport
