#pragma once
// Marker of object pools.
namespace orb::util {

class IOrbPool {
public:
    virtual ~IOrbPool() = default;
};

}  // namespace orb::util
