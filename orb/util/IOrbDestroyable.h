#pragma once
// Something that can release what it holds. Every engine object implements it;
// OrbDestroyUtil::destroy reaches objects through it.
namespace orb::util {

class IOrbDestroyable {
public:
    virtual ~IOrbDestroyable() = default;
    virtual void destroy() = 0;
};

}  // namespace orb::util
