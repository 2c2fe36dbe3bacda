#pragma once
// The region list of the game-pad atlas (GraphicVirtualInput): one region a
// line, "name = x y width height" in whole pixels, each line ended by a line
// feed. The bytes are the embedded resource named by resourceName.
#include <string>

#include "hostkit/utils/Bytes.h"
#include "orb/OrbClass.h"

namespace orb::system {

class VirtualInputData : public hostkit::utils::Bytes {
    ORB_CLASS(VirtualInputData, hostkit::utils::Bytes)

    // The length argument is ignored: the bytes are the resource's (none in
    // a program that does not link the engine's resources).
    void construct(int length = 0);

    static std::string resourceName;
};

}  // namespace orb::system
