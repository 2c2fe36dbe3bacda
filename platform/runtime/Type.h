#pragma once
// Classes by name: a registry of the classes that are created by name or
// reflected on by field name. A class joins with one registration in its
// unit's registration step (runtime/Registration.h):
//
//   runtime::Type::define<OrbPoint>("orb.math.OrbPoint")
//       .field("x", &OrbPoint::x)
//       .property("alpha", &OrbPoint::get_alpha, &OrbPoint::set_alpha);
//
// The super class is read from the class's own `using super = ...;` (see
// orb/OrbClass.h), and the factory is T::make() when the class can be made
// with no arguments; .super<B>() and .factory(f) set them by hand for classes
// without that declaration. The nearest registered class up the declared
// chain is the registered super class, so an unregistered class in between
// (a template instance) does not break the chain.
//
// Writes by name go through the registered setter, so a property's rules
// (clamping, propagation) apply to them as to any other write.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "runtime/Construct.h"
#include "runtime/Dynamic.h"
#include "runtime/Exception.h"
#include "runtime/Object.h"

namespace runtime {

// Conversions between C++ field types and Dynamic, used by reflected fields.
template <class V>
Dynamic toDynamic(const V& v) {
    if constexpr (std::is_same_v<V, bool>) {
        return Dynamic(v);
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        return Dynamic(static_cast<int>(v));
    } else if constexpr (std::is_floating_point_v<V>) {
        return Dynamic(static_cast<double>(v));
    } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, Dynamic>) {
        return Dynamic(v);
    } else if constexpr (requires { std::static_pointer_cast<Object>(v); }) {
        return Dynamic(std::static_pointer_cast<Object>(v));
    } else {
        static_assert(sizeof(V) == 0, "no conversion of this field type to Dynamic");
    }
}

template <class V>
V fromDynamic(const Dynamic& d) {
    if constexpr (std::is_same_v<V, bool>) {
        return d.toBool();
    } else if constexpr (std::is_enum_v<V>) {
        return static_cast<V>(d.asInt());
    } else if constexpr (std::is_integral_v<V>) {
        return static_cast<V>(d.isNull() ? 0 : d.asInt());
    } else if constexpr (std::is_floating_point_v<V>) {
        return static_cast<V>(d.toNumber());
    } else if constexpr (std::is_same_v<V, std::string>) {
        return d.isNull() ? std::string() : d.toString();
    } else if constexpr (std::is_same_v<V, Dynamic>) {
        return d;
    } else if constexpr (requires { typename V::element_type; }) {
        using E = typename V::element_type;
        if (d.isNull()) return nullptr;
        auto p = d.asObject<E>();
        if (!p) throw Exception("Reflect: value of the wrong class");
        return p;
    } else {
        static_assert(sizeof(V) == 0, "no conversion of Dynamic to this field type");
    }
}

// True when T has a `super` that a base declared but T itself does not: its
// registration would read the wrong base.
template <class T>
constexpr bool inheritsSuper() {
    if constexpr (requires { typename T::super; }) {
        return std::is_void_v<typename DeclaredSuper<T>::type> && !std::is_void_v<typename T::super>;
    } else {
        return false;
    }
}

class Type {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;
    using Getter = std::function<Dynamic(Object&)>;
    using Setter = std::function<void(Object&, const Dynamic&)>;
    struct Field {
        std::string name;
        Getter get;
        Setter set;  // empty for a read-only field
    };

    template <class T>
    class Builder;

    // Full dotted name ("orb.math.OrbPoint") and the part after the last dot.
    const std::string& name() const { return name_; }
    std::string shortName() const;
    const Type* super() const;
    // True for this class itself and for its subclasses.
    bool isSubclassOf(const Type& other) const;
    // An instance with every constructor argument at its default; null when
    // the class cannot be instantiated by name.
    std::shared_ptr<Object> createInstance() const;
    bool canCreate() const { return static_cast<bool>(factory_); }
    // A field of this class or of a super class.
    const Field* field(std::string_view name) const;
    // Field names, super classes' first.
    std::vector<std::string> fieldNames() const;

    static const Type* byName(std::string_view name);
    // Every registered class, in name order.
    static std::vector<const Type*> all();
    static const Type* of(const std::type_info& t);
    // The registered class of the object's most-derived type, or null.
    static const Type* of(const Object& o) { return of(typeid(o)); }
    // The registered class of the object's type or, when that type is not
    // registered itself (a subclass defined by a user of the class), of its
    // nearest registered base class; null when none is registered.
    static const Type* nearest(const Object& o);
    template <class T>
    static const Type* of() {
        return of(typeid(T));
    }
    // The registered full name, or the C++ name with "::" turned into ".".
    static std::string nameOf(const Object& o);
    static std::string nameOf(const std::type_info& t);

    template <class T>
    static Builder<T> define(std::string name);

private:
    static Type& add(std::string name, const std::type_info& t);

    std::string name_;
    std::type_index index_{typeid(void)};
    // Declared bases, nearest first; super() is the first registered one.
    std::vector<std::type_index> ancestors_;
    std::function<bool(const Object&)> isInstance_;
    Factory factory_;
    std::vector<Field> fields_;
};

template <class T>
class Type::Builder {
public:
    explicit Builder(Type& t) : t_(&t) {}

    // For classes that do not declare `super` themselves.
    template <class B>
    Builder& super() {
        static_assert(std::is_base_of_v<B, T>, "super class must be a base");
        static_assert(std::is_void_v<typename DeclaredSuper<T>::type>,
                      "the class declares its super class; the registry reads it from there");
        t_->ancestors_.clear();
        t_->ancestors_.emplace_back(typeid(B));
        declaredAncestors<B>(t_->ancestors_);
        return *this;
    }
    Builder& factory(std::function<std::shared_ptr<T>()> f) {
        t_->factory_ = [f]() -> std::shared_ptr<Object> { return f(); };
        return *this;
    }
    // A data member read and written directly.
    template <class V>
    Builder& field(std::string name, V T::*member) {
        t_->fields_.push_back(
            {std::move(name), [member](Object& o) { return toDynamic(static_cast<T&>(o).*member); },
             [member](Object& o, const Dynamic& v) { static_cast<T&>(o).*member = fromDynamic<V>(v); }});
        return *this;
    }
    // A property read through its getter and written through its setter.
    template <class G, class S>
    Builder& property(std::string name, G getter, S setter) {
        Field f{
            std::move(name), [getter](Object& o) { return toDynamic((static_cast<T&>(o).*getter)()); }, {}};
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            f.set = [setter](Object& o, const Dynamic& v) {
                using Arg = std::decay_t<typename ArgOf<S>::type>;
                (static_cast<T&>(o).*setter)(fromDynamic<Arg>(v));
            };
        }
        t_->fields_.push_back(std::move(f));
        return *this;
    }
    // A data member read directly and written through its setter method.
    template <class V, class S>
    requires(!std::is_function_v<V>) Builder& property(std::string name, V T::*member, S setter) {
        t_->fields_.push_back(
            {std::move(name), [member](Object& o) { return toDynamic(static_cast<T&>(o).*member); },
             [setter](Object& o, const Dynamic& v) { (static_cast<T&>(o).*setter)(fromDynamic<V>(v)); }});
        return *this;
    }
    template <class G>
    Builder& property(std::string name, G getter) {
        return property(std::move(name), getter, nullptr);
    }
    // A field with hand-written accessors.
    Builder& custom(std::string name, Getter get, Setter set = {}) {
        t_->fields_.push_back({std::move(name), std::move(get), std::move(set)});
        return *this;
    }

private:
    template <class M>
    struct ArgOf;
    template <class C, class R, class Arg>
    struct ArgOf<R (C::*)(Arg)> {
        using type = Arg;
    };

    Type* t_;
};

template <class T>
Type::Builder<T> Type::define(std::string name) {
    static_assert(std::is_base_of_v<Object, T>, "registered classes derive from runtime::Object");
    static_assert(!inheritsSuper<T>(),
                  "the class inherits `super` from a base: declare it with ORB_CLASS(Self, Base)");
    Type& t = add(std::move(name), typeid(T));
    t.isInstance_ = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    t.ancestors_.clear();
    declaredAncestors<T>(t.ancestors_);
    if constexpr (!std::is_abstract_v<T> && requires { T::make(); }) {
        t.factory_ = []() -> std::shared_ptr<Object> { return T::make(); };
    }
    return Builder<T>(t);
}

}  // namespace runtime
