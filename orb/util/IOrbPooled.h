#pragma once
// A value object that lives in an object pool: put() hands it back.
#include "orb/util/IOrbDestroyable.h"

namespace orb::util {

class IOrbPooled : public IOrbDestroyable {
public:
    virtual void put() = 0;
};

}  // namespace orb::util
