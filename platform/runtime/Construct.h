#pragma once
// Two-phase construction.
//
// A class's C++ constructor only gives fields their defaults. Its construct(...)
// holds the real constructor steps and may call virtual methods (initVars,
// set_x, ...), which then reach the most-derived override. A subclass's
// construct calls its base's construct where the base constructor would run.
// runtime::make<T>(args...) makes the object and runs construct; engine classes
// reach it through the T::make(...) that orb/OrbClass.h declares.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace runtime {

// True when T's construct accepts these arguments (defaults included).
template <class T, class... A>
concept Constructible = requires(T& t, A&&... a) {
    t.construct(std::forward<A>(a)...);
};

template <class T, class... A>
requires Constructible<T, A...> std::shared_ptr<T> make(A&&... args) {
    auto obj = std::make_shared<T>();
    obj->construct(std::forward<A>(args)...);
    return obj;
}

// The base class that T itself declares with `using super = Base;` next to
// `using self_type = T;` (a `super` inherited from a base does not count).
// void when T declares none.
template <class T>
struct DeclaredSuper {
    using type = void;
};
template <class T>
requires requires {
    typename T::super;
    typename T::self_type;
} && std::is_same_v<typename T::self_type, T>
struct DeclaredSuper<T> {
    using type = typename T::super;
};

// T's declared bases, nearest first: T::super, its super, and so on.
template <class T>
void declaredAncestors(std::vector<std::type_index>& out) {
    using S = typename DeclaredSuper<T>::type;
    if constexpr (!std::is_void_v<S>) {
        out.emplace_back(typeid(S));
        declaredAncestors<S>(out);
    }
}

}  // namespace runtime
