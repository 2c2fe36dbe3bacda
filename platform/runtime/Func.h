#pragma once
// Function values: callbacks, listeners and handlers.
//
// A Func is made from a free function, from an object and one of its methods,
// or from any other callable (a lambda). It is callable, can be empty (null),
// and compares the way listener lists need:
//   - two values made from the same free function are equal;
//   - two values made from the same method of the same object are equal;
//   - a lambda (closure) equals only itself and its copies.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace runtime {

template <class Sig>
class Func;

template <class R, class... A>
class Func<R(A...)> {
public:
    Func() = default;
    Func(std::nullptr_t) {}

    // A free function (or a captureless function pointer).
    Func(R (*fn)(A...)) {
        if (!fn) return;
        kind_ = Kind::Free;
        fnPtr_ = reinterpret_cast<void (*)()>(fn);
        call_ = std::make_shared<Callable>([fn](A... a) -> R { return fn(std::forward<A>(a)...); });
    }

    // A method of an object that the caller keeps alive (no ownership taken).
    // When the object is owned by shared pointers at binding time (it derives
    // from enable_shared_from_this and already has an owner), the value only
    // watches it: once the object is gone a call does nothing (and gives R's
    // default value), and during a call the object stays alive. A listener
    // list can then outlive an object that was dropped without unhooking
    // itself, even in the middle of a dispatch.
    template <class T, class M, std::enable_if_t<std::is_member_function_pointer_v<M>, int> = 0>
    Func(T* obj, M method) {
        bindMethod(obj, method);
        if constexpr (requires { obj->weak_from_this(); }) {
            auto owner = obj->weak_from_this();
            if (!owner.expired()) {
                call_ = std::make_shared<Callable>([obj, method, owner](A... a) -> R {
                    auto alive = owner.lock();
                    if (!alive) {
                        if constexpr (std::is_void_v<R>)
                            return;
                        else
                            return R{};
                    }
                    return static_cast<R>(std::invoke(method, obj, std::forward<A>(a)...));
                });
                return;
            }
        }
        call_ = std::make_shared<Callable>([obj, method](A... a) -> R {
            return static_cast<R>(std::invoke(method, obj, std::forward<A>(a)...));
        });
    }

    // A method of a shared object, which the function value keeps alive.
    template <class T, class M, std::enable_if_t<std::is_member_function_pointer_v<M>, int> = 0>
    Func(const std::shared_ptr<T>& obj, M method) {
        bindMethod(obj.get(), method);
        call_ = std::make_shared<Callable>([obj, method](A... a) -> R {
            return static_cast<R>(std::invoke(method, obj.get(), std::forward<A>(a)...));
        });
    }

    // Any other callable: a closure. Copies of this value share its identity.
    template <class F, std::enable_if_t<!std::is_same_v<std::decay_t<F>, Func> &&
                                            !std::is_pointer_v<std::decay_t<F>> &&
                                            !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                            std::is_invocable_v<std::decay_t<F>&, A...>,
                                        int> = 0>
    Func(F&& f) {
        kind_ = Kind::Closure;
        call_ = std::make_shared<Callable>(std::forward<F>(f));
    }

    explicit operator bool() const { return call_ != nullptr; }
    bool isNull() const { return call_ == nullptr; }

    R operator()(A... a) const {
        if (!call_) throw std::bad_function_call();
        return (*call_)(std::forward<A>(a)...);
    }

    friend bool operator==(const Func& x, const Func& y) {
        if (x.kind_ != y.kind_) return false;
        switch (x.kind_) {
            case Kind::Null:
                return true;
            case Kind::Free:
                return x.fnPtr_ == y.fnPtr_;
            case Kind::Method:
                return x.obj_ == y.obj_ && x.methodType_ == y.methodType_ &&
                       std::memcmp(x.method_, y.method_, sizeof x.method_) == 0;
            case Kind::Closure:
                return x.call_ == y.call_;
        }
        return false;
    }
    friend bool operator==(const Func& x, std::nullptr_t) { return x.isNull(); }

    // The object a method value is bound to (null for other kinds).
    const void* boundObject() const { return obj_; }

private:
    using Callable = std::function<R(A...)>;
    enum class Kind { Null, Free, Method, Closure };

    template <class T, class M>
    void bindMethod(T* obj, M method) {
        static_assert(sizeof(M) <= sizeof(method_), "member function pointer too large");
        if (!obj || !method) throw std::invalid_argument("Func: null object or method");
        kind_ = Kind::Method;
        // Identify the object by its most-derived address so that a method bound
        // through a base pointer and through the derived pointer compare equal.
        if constexpr (std::is_polymorphic_v<T>) {
            obj_ = dynamic_cast<const void*>(obj);
        } else {
            obj_ = obj;
        }
        methodType_ = &typeid(M);
        std::memcpy(method_, &method, sizeof(M));
    }

    Kind kind_ = Kind::Null;
    std::shared_ptr<Callable> call_;
    void (*fnPtr_)() = nullptr;
    const void* obj_ = nullptr;
    const std::type_info* methodType_ = nullptr;
    unsigned char method_[32] = {};
};

}  // namespace runtime
