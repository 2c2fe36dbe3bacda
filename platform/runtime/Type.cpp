/*
 * Keeps one process-wide registry of classes, indexed both by dotted name and by C++ type, which
 * define<T>() fills through add() during registration. The lookups byName, all and of first run
 * every pending registration through complete(), so a query sees every linked layer's classes;
 * add() and super() use the bare registry. super() returns the first registered entry in the
 * declared ancestor list, and isSubclassOf, field and fieldNames climb that chain. nearest() scans
 * every registered type with its isInstance_ test, picks the deepest match and remembers the
 * answer per dynamic type under a mutex.
 */
#include "runtime/Type.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

#include "runtime/Registration.h"

namespace runtime {

namespace {
struct Registry {
    // The transparent std::less<> lets byName() look up a string_view without building a
    // std::string; both maps point at the same Type objects, which are never freed.
    std::map<std::string, Type*, std::less<>> byName;
    std::unordered_map<std::type_index, Type*> byType;
    // Unregistered types resolved to their nearest registered base.
    std::unordered_map<std::type_index, const Type*> nearest;
    // Taken only by nearest(); byName and byType are read and written here without a lock.
    std::mutex nearestLock;
};
// Built on first use, so registrations from any translation unit's static
// initialisation find it ready; never destroyed, so no exit-order hazards.
Registry& registry() {
    static Registry* r = new Registry();
    return *r;
}
// The registry as a query sees it: every linked layer's list has run.
Registry& complete() {
    registration::runPending();
    return registry();
}
}  // namespace

Type& Type::add(std::string name, const std::type_info& t) {
    Registry& r = registry();
    // Adding a C++ type again returns its existing Type and ignores the new name, so define<T>()
    // can run twice and simply refill ancestors and isInstance_; a different type under a name
    // already taken throws.
    auto found = r.byType.find(std::type_index(t));
    if (found != r.byType.end()) return *found->second;
    if (r.byName.count(name)) throw Exception("Type: class registered twice: " + name);
    Type* type = new Type();
    type->name_ = name;
    type->index_ = std::type_index(t);
    r.byName.emplace(name, type);
    r.byType.emplace(type->index_, type);
    return *type;
}

std::string Type::shortName() const {
    // "orb.math.OrbPoint" gives "OrbPoint"; a name without a dot is returned whole.
    auto dot = name_.rfind('.');
    return dot == std::string::npos ? name_ : name_.substr(dot + 1);
}

const Type* Type::super() const {
    Registry& r = registry();
    // ancestors_ is nearest first, so the first registered hit is the nearest registered base, and
    // unregistered classes in between are skipped.
    for (const auto& index : ancestors_) {
        auto it = r.byType.find(index);
        if (it != r.byType.end()) return it->second;
    }
    return nullptr;
}

bool Type::isSubclassOf(const Type& other) const {
    for (const Type* t = this; t; t = t->super())
        if (t == &other) return true;
    return false;
}

std::shared_ptr<Object> Type::createInstance() const { return factory_ ? factory_() : nullptr; }

const Type::Field* Type::field(std::string_view name) const {
    // Own fields are searched before a super class's, so a subclass field with the same name
    // shadows the base's.
    for (const Type* t = this; t; t = t->super())
        for (const Field& f : t->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

std::vector<std::string> Type::fieldNames() const {
    std::vector<const Type*> chain;
    for (const Type* t = this; t; t = t->super()) chain.push_back(t);
    std::vector<std::string> out;
    // The chain is collected from this class upward and walked backwards: with A{x} as super of
    // B{y}, B gives x then y.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const Field& f : (*it)->fields_) out.push_back(f.name);
    return out;
}

const Type* Type::byName(std::string_view name) {
    Registry& r = complete();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

std::vector<const Type*> Type::all() {
    std::vector<const Type*> out;
    for (const auto& entry : complete().byName) out.push_back(entry.second);
    return out;
}

const Type* Type::of(const std::type_info& t) {
    Registry& r = complete();
    auto it = r.byType.find(std::type_index(t));
    return it == r.byType.end() ? nullptr : it->second;
}

const Type* Type::nearest(const Object& o) {
    // of() also runs pending registrations, so byType is complete before the scan below.
    if (const Type* exact = of(o)) return exact;
    Registry& r = registry();
    const std::type_index key(typeid(o));
    std::lock_guard<std::mutex> lock(r.nearestLock);
    auto cached = r.nearest.find(key);
    // A null result is cached too, so a type with no registered base skips the scan on later
    // calls.
    if (cached != r.nearest.end()) return cached->second;
    const Type* best = nullptr;
    int bestDepth = -1;
    for (const auto& [index, type] : r.byType) {
        if (!type->isInstance_ || !type->isInstance_(o)) continue;
        int depth = 0;
        // Depth is the count of registered super classes, so the deepest type that the object
        // dynamic_casts to is the most specific match.
        for (const Type* t = type->super(); t; t = t->super()) ++depth;
        if (depth > bestDepth) {
            best = type;
            bestDepth = depth;
        }
    }
    r.nearest.emplace(key, best);
    return best;
}

std::string Type::nameOf(const std::type_info& t) {
    if (const Type* type = of(t)) return type->name();
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    // A failed demangle leaves d null or status nonzero, and the mangled name is used as it is;
    // free(nullptr) does nothing.
    std::string s = (status == 0 && d) ? d : t.name();
    std::free(d);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Each "::" becomes one ".", so "orb::math::X" gives "orb.math.X".
        if (s[i] == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string Type::nameOf(const Object& o) { return nameOf(typeid(o)); }

}  // namespace runtime
