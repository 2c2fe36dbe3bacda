#pragma once
// The one declaration form of engine classes. The first line of the class body
//
//   class OrbSprite : public OrbObject {
//       ORB_CLASS(OrbSprite, OrbObject)
//   public:
//       void construct(double x = 0, double y = 0);  // the constructor's steps
//       ...
//   };
//
// declares `super` (the base, read by the class registry, so a registration
// never names a wrong base), `self_type`, and the factory
// `OrbSprite::make(args...)`, which makes the object with std::make_shared and
// runs construct(args...) with construct's own defaults. Engine code makes
// objects only through make. A root class passes void as its base; a base
// with commas in its template arguments may be written as it is.
#include <memory>
#include <utility>

#include "runtime/Construct.h"

#define ORB_CLASS(Self, ...)                                              \
public:                                                                   \
    using super = __VA_ARGS__;                                            \
    using self_type = Self;                                               \
    template <class... OrbMakeArgs>                                       \
    requires ::runtime::Constructible<Self, OrbMakeArgs...>               \
    static std::shared_ptr<Self> make(OrbMakeArgs&&... args) {            \
        return ::runtime::make<Self>(std::forward<OrbMakeArgs>(args)...); \
    }
