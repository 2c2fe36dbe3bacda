#include "runtime/Dynamic.h"

#include <cmath>
#include <cstdio>
#include <type_traits>
#include <utility>

#include "runtime/Exception.h"
#include "runtime/Int.h"
#include "runtime/Object.h"
#include "runtime/Type.h"

namespace runtime {

namespace {
// The null that lookups return for what is absent. Made on first use: a
// lookup from another file's start-up code may come before this file's own
// statics are made.
const Dynamic& nullValue() {
    static const Dynamic null;
    return null;
}

[[noreturn]] void wrongKind(const char* wanted, Dynamic::Kind got) {
    throw Exception(std::string("Dynamic: expected ") + wanted + ", got " + kindName(got));
}

std::string formatFloat(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}
}  // namespace

const char* kindName(Dynamic::Kind k) {
    static const char* names[] = {"null",  "bool",   "int",        "float",    "string",     "array",
                                  "list",  "record", "string map", "int map",  "object map", "enum",
                                  "bytes", "date",   "instance",   "function", "class"};
    return names[static_cast<int>(k)];
}

// Record

bool Record::has(std::string_view name) const { return find(name) != nullptr; }

const Dynamic& Record::get(std::string_view name) const {
    const Dynamic* d = find(name);
    return d ? *d : nullValue();
}

Dynamic* Record::find(std::string_view name) {
    for (auto& f : fields)
        if (f.first == name) return &f.second;
    return nullptr;
}

const Dynamic* Record::find(std::string_view name) const {
    for (auto& f : fields)
        if (f.first == name) return &f.second;
    return nullptr;
}

void Record::set(std::string_view name, Dynamic value) {
    if (Dynamic* d = find(name)) {
        *d = std::move(value);
    } else {
        fields.emplace_back(std::string(name), std::move(value));
    }
}

bool Record::remove(std::string_view name) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it->first == name) {
            fields.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<std::string> Record::names() const {
    std::vector<std::string> out;
    out.reserve(fields.size());
    for (auto& f : fields) out.push_back(f.first);
    return out;
}

// OrderedMap

template <class K>
long OrderedMap<K>::indexOf(const K& key) const {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].first == key) return static_cast<long>(i);
    return -1;
}

template <class K>
const Dynamic* OrderedMap<K>::find(const K& key) const {
    long i = indexOf(key);
    return i < 0 ? nullptr : &entries[static_cast<std::size_t>(i)].second;
}

template <class K>
Dynamic* OrderedMap<K>::find(const K& key) {
    long i = indexOf(key);
    return i < 0 ? nullptr : &entries[static_cast<std::size_t>(i)].second;
}

template <class K>
void OrderedMap<K>::set(const K& key, Dynamic value) {
    if (Dynamic* d = find(key)) {
        *d = std::move(value);
    } else {
        entries.emplace_back(key, std::move(value));
    }
}

template <class K>
bool OrderedMap<K>::remove(const K& key) {
    long i = indexOf(key);
    if (i < 0) return false;
    entries.erase(entries.begin() + i);
    return true;
}

template class OrderedMap<std::string>;
template class OrderedMap<int>;
template class OrderedMap<Dynamic>;

// Dynamic

Dynamic::Dynamic() noexcept = default;
Dynamic::Dynamic(std::nullptr_t) noexcept {}
Dynamic::Dynamic(const Dynamic& other) = default;
Dynamic::Dynamic(Dynamic&& other) noexcept : v_(std::move(other.v_)) {
    // Moves were noexcept while they were implicit; the variant's kinds keep them so.
    static_assert(std::is_nothrow_move_constructible_v<Value> && std::is_nothrow_move_assignable_v<Value>);
}
Dynamic& Dynamic::operator=(const Dynamic& other) = default;
Dynamic& Dynamic::operator=(Dynamic&& other) noexcept = default;
Dynamic::~Dynamic() = default;
Dynamic::Dynamic(bool b) : v_(b) {}
Dynamic::Dynamic(int i) : v_(i) {}
Dynamic::Dynamic(double d) : v_(d) {}
Dynamic::Dynamic(const char* s) : v_(std::string(s)) {}
Dynamic::Dynamic(std::string s) : v_(std::move(s)) {}
Dynamic::Dynamic(std::string_view s) : v_(std::string(s)) {}
Dynamic::Dynamic(DynArray a) : v_(std::make_shared<DynArray>(std::move(a))) {}
Dynamic::Dynamic(std::shared_ptr<DynArray> a) : v_(nonNull(std::move(a))) {}
Dynamic::Dynamic(std::shared_ptr<DynList> l) : v_(nonNull(std::move(l))) {}
Dynamic::Dynamic(std::shared_ptr<Record> r) : v_(nonNull(std::move(r))) {}
Dynamic::Dynamic(std::shared_ptr<StringMap> m) : v_(nonNull(std::move(m))) {}
Dynamic::Dynamic(std::shared_ptr<IntMap> m) : v_(nonNull(std::move(m))) {}
Dynamic::Dynamic(std::shared_ptr<ObjectMap> m) : v_(nonNull(std::move(m))) {}
Dynamic::Dynamic(std::shared_ptr<EnumValue> e) : v_(nonNull(std::move(e))) {}
Dynamic::Dynamic(std::shared_ptr<Bytes> b) : v_(nonNull(std::move(b))) {}
Dynamic::Dynamic(Date d) : v_(d) {}
Dynamic::Dynamic(DynFunction f) : v_(std::move(f)) {}
Dynamic::Dynamic(ClassRef c) : v_(std::move(c)) {}

Dynamic::Dynamic(std::shared_ptr<Object> o) {
    if (o) v_ = std::move(o);
}

Dynamic Dynamic::record(std::initializer_list<std::pair<std::string, Dynamic>> fields) {
    auto r = std::make_shared<Record>();
    for (auto& f : fields) r->set(f.first, f.second);
    return Dynamic(std::move(r));
}

Dynamic Dynamic::array(std::initializer_list<Dynamic> items) { return Dynamic(DynArray(items)); }

Dynamic Dynamic::enumValue(std::string enumName, std::string constructor, DynArray args, int index) {
    auto e = std::make_shared<EnumValue>();
    e->enumName = std::move(enumName);
    e->constructor = std::move(constructor);
    e->index = index;
    e->args = std::move(args);
    return Dynamic(std::move(e));
}

bool Dynamic::isObject() const {
    switch (kind()) {
        case Kind::Null:
        case Kind::Bool:
        case Kind::Int:
        case Kind::Float:
        case Kind::Date:
        case Kind::Function:
            return false;
        default:
            return true;
    }
}

bool Dynamic::asBool() const {
    if (!isBool()) wrongKind("bool", kind());
    return std::get<bool>(v_);
}

int Dynamic::asInt() const {
    if (isInt()) return std::get<int>(v_);
    if (isFloat()) return toInt(std::get<double>(v_));
    wrongKind("int", kind());
}

double Dynamic::asFloat() const {
    if (isFloat()) return std::get<double>(v_);
    if (isInt()) return std::get<int>(v_);
    wrongKind("float", kind());
}

const std::string& Dynamic::asString() const {
    if (!isString()) wrongKind("string", kind());
    return std::get<std::string>(v_);
}

#define ORB_DYN_REF(Method, Type, KindV, label)              \
    Type& Dynamic::Method() const {                          \
        if (kind() != Kind::KindV) wrongKind(label, kind()); \
        return *std::get<std::shared_ptr<Type>>(v_);         \
    }
ORB_DYN_REF(asArray, DynArray, Array, "array")
ORB_DYN_REF(asList, DynList, List, "list")
ORB_DYN_REF(asRecord, Record, Record, "record")
ORB_DYN_REF(asStringMap, StringMap, StringMap, "string map")
ORB_DYN_REF(asIntMap, IntMap, IntMap, "int map")
ORB_DYN_REF(asObjectMap, ObjectMap, ObjectMap, "object map")
ORB_DYN_REF(asEnum, EnumValue, Enum, "enum")
ORB_DYN_REF(asBytes, Bytes, Bytes, "bytes")
#undef ORB_DYN_REF

Date Dynamic::asDate() const {
    if (kind() != Kind::Date) wrongKind("date", kind());
    return std::get<Date>(v_);
}

const std::shared_ptr<Object>& Dynamic::asInstance() const {
    if (!isInstance()) wrongKind("instance", kind());
    return std::get<std::shared_ptr<Object>>(v_);
}

const DynFunction& Dynamic::asFunction() const {
    if (!isFunction()) wrongKind("function", kind());
    return std::get<DynFunction>(v_);
}

const ClassRef& Dynamic::asClassRef() const {
    if (!isClassRef()) wrongKind("class", kind());
    return std::get<ClassRef>(v_);
}

double Dynamic::toNumber() const {
    switch (kind()) {
        case Kind::Int:
            return std::get<int>(v_);
        case Kind::Float:
            return std::get<double>(v_);
        case Kind::Bool:
            return std::get<bool>(v_) ? 1 : 0;
        case Kind::Null:
            return 0;
        case Kind::String: {
            const std::string& s = std::get<std::string>(v_);
            char* end = nullptr;
            double d = std::strtod(s.c_str(), &end);
            return (end && end != s.c_str() && *end == 0) ? d : std::nan("");
        }
        default:
            return std::nan("");
    }
}

bool Dynamic::toBool() const {
    switch (kind()) {
        case Kind::Null:
            return false;
        case Kind::Bool:
            return std::get<bool>(v_);
        case Kind::Int:
            return std::get<int>(v_) != 0;
        case Kind::Float: {
            double d = std::get<double>(v_);
            return d != 0 && !std::isnan(d);
        }
        case Kind::String:
            return !std::get<std::string>(v_).empty();
        default:
            return true;
    }
}

std::string Dynamic::toString() const {
    switch (kind()) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return std::get<bool>(v_) ? "true" : "false";
        case Kind::Int:
            return std::to_string(std::get<int>(v_));
        case Kind::Float:
            return formatFloat(std::get<double>(v_));
        case Kind::String:
            return std::get<std::string>(v_);
        case Kind::Array:
        case Kind::List: {
            const DynArray& a = kind() == Kind::Array ? asArray() : asList().items;
            std::string s = kind() == Kind::Array ? "[" : "{";
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (i) s += ",";
                s += a[i].toString();
            }
            return s + (kind() == Kind::Array ? "]" : "}");
        }
        case Kind::Record: {
            std::string s = "{";
            bool first = true;
            for (auto& f : asRecord().fields) {
                s += first ? " " : ", ";
                first = false;
                s += f.first + " : " + f.second.toString();
            }
            return s + (first ? "}" : " }");
        }
        case Kind::StringMap: {
            std::string s = "{";
            bool first = true;
            for (auto& e : asStringMap().entries) {
                s += (first ? "" : ", ") + e.first + " => " + e.second.toString();
                first = false;
            }
            return s + "}";
        }
        case Kind::IntMap: {
            std::string s = "{";
            bool first = true;
            for (auto& e : asIntMap().entries) {
                s += (first ? "" : ", ") + std::to_string(e.first) + " => " + e.second.toString();
                first = false;
            }
            return s + "}";
        }
        case Kind::ObjectMap: {
            std::string s = "{";
            bool first = true;
            for (auto& e : asObjectMap().entries) {
                s += (first ? "" : ", ") + e.first.toString() + " => " + e.second.toString();
                first = false;
            }
            return s + "}";
        }
        case Kind::Enum: {
            const EnumValue& e = asEnum();
            if (e.args.empty()) return e.constructor;
            std::string s = e.constructor + "(";
            for (std::size_t i = 0; i < e.args.size(); ++i) {
                if (i) s += ",";
                s += e.args[i].toString();
            }
            return s + ")";
        }
        case Kind::Bytes:
            return "[bytes " + std::to_string(asBytes().size()) + "]";
        case Kind::Date:
            return "[date " + formatFloat(std::get<Date>(v_).ms) + "]";
        case Kind::Instance:
            return Type::nameOf(*asInstance());
        case Kind::Function:
            return "<function>";
        case Kind::Class:
            return std::get<ClassRef>(v_).name;
    }
    return "";
}

const Dynamic& Dynamic::operator[](std::string_view field) const {
    if (!isRecord()) return nullValue();
    return asRecord().get(field);
}

const Dynamic& Dynamic::at(std::size_t i) const {
    if (!isArray()) return nullValue();
    const DynArray& a = asArray();
    return i < a.size() ? a[i] : nullValue();
}

std::size_t Dynamic::size() const {
    switch (kind()) {
        case Kind::Array:
            return asArray().size();
        case Kind::List:
            return asList().items.size();
        case Kind::Record:
            return asRecord().size();
        case Kind::StringMap:
            return asStringMap().size();
        case Kind::IntMap:
            return asIntMap().size();
        case Kind::ObjectMap:
            return asObjectMap().size();
        case Kind::Bytes:
            return asBytes().size();
        case Kind::String:
            return asString().size();
        default:
            return 0;
    }
}

const void* Dynamic::identity() const {
    return std::visit(
        [](const auto& x) -> const void* {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::shared_ptr<Object>>) {
                return x ? dynamic_cast<const void*>(x.get()) : nullptr;
            } else if constexpr (requires { x.get(); } && !std::is_same_v<T, DynFunction>) {
                return x.get();
            } else {
                return nullptr;
            }
        },
        v_);
}

bool operator==(const Dynamic& a, const Dynamic& b) {
    using K = Dynamic::Kind;
    if (a.isNumber() && b.isNumber()) {
        if (a.isInt() && b.isInt()) return a.asInt() == b.asInt();
        return a.asFloat() == b.asFloat();
    }
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case K::Null:
            return true;
        case K::Bool:
            return a.asBool() == b.asBool();
        case K::String:
            return a.asString() == b.asString();
        case K::Date:
            return a.asDate() == b.asDate();
        case K::Enum: {
            const EnumValue& x = a.asEnum();
            const EnumValue& y = b.asEnum();
            if (&x == &y) return true;
            if (x.enumName != y.enumName || x.constructor != y.constructor || x.args.size() != y.args.size())
                return false;
            for (std::size_t i = 0; i < x.args.size(); ++i)
                if (x.args[i] != y.args[i]) return false;
            return true;
        }
        case K::Function:
            return a.asFunction() == b.asFunction();
        case K::Class:
            return a.asClassRef() == b.asClassRef();
        default:
            return a.identity() == b.identity();
    }
}

int imod(int a, int b) {
    if (b == 0) throw Exception("Mod by 0 Error.");
    if (b == -1) return 0;
    return a % b;
}

int idiv(int a, int b) {
    if (b == 0) throw Exception("Division by 0 Error.");
    if (b == -1) return wrapSub(0, a);
    return a / b;
}

}  // namespace runtime
