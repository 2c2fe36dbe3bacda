/*
 * Reads and writes named fields on records and on instances of registered classes, following
 * dotted paths. walk resolves every segment but the last through getOne, requiring each one to
 * exist and to be a record or an instance, and returns the holder with the final name. field,
 * setField and hasField then act on that name with getOne or setOne. Records go through their own
 * find and set; instances go through Type::nearest and the getter and setter of the matching
 * Type::Field.
 */
#include "runtime/Reflect.h"

#include "runtime/Exception.h"
#include "runtime/Object.h"
#include "runtime/Type.h"

namespace runtime::Reflect {

namespace {

// Reads one plain (undotted) field.
Dynamic getOne(const Dynamic& obj, std::string_view name, bool* found) {
    // found reports presence separately from the value, so a member holding null still counts as
    // present.
    if (obj.isRecord()) {
        const Dynamic* d = obj.asRecord().find(name);
        if (found) *found = d != nullptr;
        return d ? *d : Dynamic();
    }
    if (obj.isInstance()) {
        Object& o = *obj.asInstance();
        const Type* t = Type::nearest(o);
        // An instance with no registered type, or no field of that name, reads as absent instead
        // of throwing.
        const Type::Field* f = t ? t->field(name) : nullptr;
        if (found) *found = f != nullptr;
        return f ? f->get(o) : Dynamic();
    }
    if (found) *found = false;
    return Dynamic();
}

void setOne(const Dynamic& obj, std::string_view name, const Dynamic& value) {
    if (obj.isRecord()) {
        // Records are written through Record::set without checking that the name exists first.
        obj.asRecord().set(name, value);
        return;
    }
    if (obj.isInstance()) {
        Object& o = *obj.asInstance();
        const Type* t = Type::nearest(o);
        const Type::Field* f = t ? t->field(name) : nullptr;
        if (!f) throw Exception("Reflect: " + Type::nameOf(o) + " has no field " + std::string(name));
        // A field that has no setter is read-only.
        if (!f->set)
            throw Exception("Reflect: field " + std::string(name) + " of " + Type::nameOf(o) +
                            " is read-only");
        f->set(o, value);
        return;
    }
    // Null, numbers, arrays and every other non-record, non-instance kind throw.
    throw Exception("Reflect: cannot set field " + std::string(name) + " on " + kindName(obj.kind()));
}

// Walks all but the last segment of a dotted path; returns the holder and the last name.
std::pair<Dynamic, std::string_view> walk(const Dynamic& obj, std::string_view path, bool* ok) {
    Dynamic cur = obj;
    *ok = true;
    for (;;) {
        auto dot = path.find('.');
        // With no dot left the rest is the final name; a path with no dot returns obj itself as
        // the holder, whatever its kind. Trace of "scale.x": getOne(obj, "scale") first, then the
        // holder scale with the name "x".
        if (dot == std::string_view::npos) return {cur, path};
        bool found = false;
        cur = getOne(cur, path.substr(0, dot), &found);
        // A missing member, or one that is not a record or instance, stops the walk.
        if (!found || !(cur.isRecord() || cur.isInstance())) {
            *ok = false;
            return {Dynamic(), path};
        }
        path = path.substr(dot + 1);
    }
}

}  // namespace

Dynamic field(const Dynamic& obj, std::string_view path) {
    bool ok = false;
    auto [holder, last] = walk(obj, path, &ok);
    // A broken intermediate reads as null here, while setField throws for it.
    if (!ok) return Dynamic();
    return getOne(holder, last, nullptr);
}

void setField(const Dynamic& obj, std::string_view path, const Dynamic& value) {
    bool ok = false;
    auto [holder, last] = walk(obj, path, &ok);
    if (!ok) throw Exception("Reflect: no object along the path " + std::string(path));
    setOne(holder, last, value);
}

bool hasField(const Dynamic& obj, std::string_view path) {
    bool ok = false;
    auto [holder, last] = walk(obj, path, &ok);
    if (!ok) return false;
    bool found = false;
    getOne(holder, last, &found);
    return found;
}

std::vector<std::string> fields(const Dynamic& obj) {
    if (obj.isRecord()) return obj.asRecord().names();
    if (obj.isInstance()) {
        const Type* t = Type::nearest(*obj.asInstance());
        return t ? t->fieldNames() : std::vector<std::string>{};
    }
    return {};
}

bool deleteField(const Dynamic& obj, std::string_view name) {
    // Takes a single name, not a dotted path, and removes only record members.
    return obj.isRecord() && obj.asRecord().remove(name);
}

bool isObject(const Dynamic& v) {
    switch (v.kind()) {
        case Dynamic::Kind::Record:
        case Dynamic::Kind::Instance:
        // Texts and arrays count as objects here even though they have no reflected fields.
        case Dynamic::Kind::String:
        case Dynamic::Kind::Array:
            return true;
        default:
            return false;
    }
}

// A broken path reads through field as null, then converts.
double number(const Dynamic& obj, std::string_view path) { return field(obj, path).toNumber(); }

}  // namespace runtime::Reflect
