/*
 * Keeps one process-wide list of enumerations, searched by name in linear order. define adds a new
 * entry or overwrites an existing one, and byName first runs the pending registration steps so
 * that lookups see them.
 */
#include "runtime/EnumType.h"

#include <memory>

#include "runtime/Registration.h"

namespace runtime {

namespace {
// Filled by the layers' registration steps (runtime/Registration.h); lives
// for the whole process.
std::vector<std::unique_ptr<EnumType>>& registry() {
    // Allocated once and never freed, so references to its entries stay valid until the process
    // ends.
    static auto* r = new std::vector<std::unique_ptr<EnumType>>();
    return *r;
}
}  // namespace

const EnumType& EnumType::define(std::string name, std::vector<Constructor> constructors) {
    for (auto& e : registry()) {
        if (e->name_ == name) {
            // A repeated name replaces only the constructors, in place, so references handed out
            // earlier see the new list.
            e->constructors_ = std::move(constructors);
            return *e;
        }
    }
    auto e = std::make_unique<EnumType>();
    e->name_ = std::move(name);
    e->constructors_ = std::move(constructors);
    registry().push_back(std::move(e));
    return *registry().back();
}

const EnumType* EnumType::byName(std::string_view name) {
    registration::runPending();
    for (auto& e : registry())
        if (e->name_ == name) return e.get();
    return nullptr;
}

const EnumType::Constructor* EnumType::constructor(std::string_view name) const {
    int i = indexOf(name);
    return i < 0 ? nullptr : &constructors_[static_cast<std::size_t>(i)];
}

int EnumType::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < constructors_.size(); ++i)
        if (constructors_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace runtime
