#pragma once
// Two-phase construction for engine classes.
//
// A class's C++ constructor only gives fields their defaults. Its construct(...)
// holds the real constructor steps and may call virtual methods (initVars,
// set_x, ...), which then reach the most-derived override. A subclass's
// construct calls its base's construct where the base constructor would run.
// A static create(...) makes the object and runs construct:
//
//   class OrbThing : public OrbBasic {
//   public:
//       static std::shared_ptr<OrbThing> create(double x = 0) { return runtime::make<OrbThing>(x); }
//       void construct(double x) { OrbBasic::construct(); set_x(x); }
//   };
#include <memory>
#include <utility>

namespace runtime {

template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    auto obj = std::make_shared<T>();
    obj->construct(std::forward<A>(args)...);
    return obj;
}

}  // namespace runtime
