/*
 * Implements Dynamic, a variant value with checked accessors, loose conversions, text forms, and
 * an equality where ints and floats compare by number. It also implements the keyed tables behind
 * records and maps. A table keeps its entries in insertion order in a vector and searches it
 * linearly until it holds 16 entries; then it builds an Index. The Index puts keys with a total
 * order in a tree, walks function-holding keys with ==, and leaves out keys that equal nothing.
 * The key order is built so that its equality matches operator==, so the tree finds exactly what a
 * linear search would.
 */
#include "runtime/Dynamic.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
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
    // Every failed checked accessor ends here, with the wanted and the actual kind names in the
    // exception's message.
    throw Exception(std::string("Dynamic: expected ") + wanted + ", got " + kindName(got));
}

std::string formatFloat(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    char buf[40];
    // %.15g keeps at most 15 significant digits and drops trailing zeros: 0.1 prints as "0.1", 3.0
    // as "3" and 1e20 as "1e+20".
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}
}  // namespace

const char* kindName(Dynamic::Kind k) {
    static const char* names[] = {"null",  "bool",   "int",        "float",    "string",     "array",
                                  "list",  "record", "string map", "int map",  "object map", "enum",
                                  "bytes", "date",   "instance",   "function", "class"};
    // Indexes by the kind's underlying value, so entry n must name the kind whose value is n.
    return names[static_cast<int>(k)];
}

// Keyed tables

namespace detail {
namespace {

// A table is searched from start to end below this many members; at this many
// it gets its index. Most records and maps (an engine object's few fields, a
// tween's target) never reach it, and a walk of a handful of members beats
// any tree.
constexpr std::size_t indexFrom = 16;

// How a map key is found among others. Texts and whole numbers are always
// ordered; a Dynamic key is ordered when == on it is a total order's
// equality (scalars by value, values held by reference by identity); a key
// that equals nothing, not even itself (a NaN), is never found; and a key
// holding a function (whose equality has no order) is found by walking the
// few such keys.
enum class KeyClass { Ordered, Unequal, Walked };

template <class K>
KeyClass classOf(const K&) {
    // Strings and ints always have a total order, so every such key goes into the tree.
    return KeyClass::Ordered;
}

// An enum value that holds a NaN among its arguments equals only itself (the
// same value object): it is ordered by its address.
enum class EnumClass { ByValue, ByIdentity, Walked };

EnumClass enumClassOf(const EnumValue& e);

KeyClass dynamicClassOf(const Dynamic& k) {
    switch (k.kind()) {
        case Dynamic::Kind::Float:
            // A NaN float or date equals nothing, so it is neither indexed nor ever found.
            return std::isnan(k.asFloat()) ? KeyClass::Unequal : KeyClass::Ordered;
        case Dynamic::Kind::Date:
            return std::isnan(k.asDate().ms) ? KeyClass::Unequal : KeyClass::Ordered;
        case Dynamic::Kind::Function:
            return KeyClass::Walked;
        case Dynamic::Kind::Enum:
            // An enum holding a function anywhere in its arguments must be walked; any other enum
            // is ordered, by value or by identity.
            return enumClassOf(k.asEnum()) == EnumClass::Walked ? KeyClass::Walked : KeyClass::Ordered;
        default:
            return KeyClass::Ordered;
    }
}

// A function argument makes the whole enum walked at once. A NaN argument only makes it
// identity-ordered, and the loop goes on in case a later argument holds a function. Nested enums
// recurse through dynamicClassOf.
EnumClass enumClassOf(const EnumValue& e) {
    EnumClass c = EnumClass::ByValue;
    for (const Dynamic& arg : e.args) {
        KeyClass k = dynamicClassOf(arg);
        if (k == KeyClass::Walked) return EnumClass::Walked;
        if (k == KeyClass::Unequal) c = EnumClass::ByIdentity;
    }
    return c;
}

template <>
KeyClass classOf<Dynamic>(const Dynamic& k) {
    return dynamicClassOf(k);
}

template <class T>
int threeWay(const T& a, const T& b) {
    std::less<T> less;  // a total order on addresses too
    return less(a, b) ? -1 : (less(b, a) ? 1 : 0);
}

// The rank of a key's kind in the order of ordered keys; ints and floats
// share one, as 1 == 1.0.
int rankOf(const Dynamic& k) {
    using K = Dynamic::Kind;
    // Keys of different ranks compare by rank alone, so every bool sorts before every number.
    // Identity-ordered enums (7) rank apart from value-ordered ones (6), so the two schemes never
    // meet within one comparison.
    switch (k.kind()) {
        case K::Null:
            return 0;
        case K::Bool:
            return 1;
        case K::Int:
        case K::Float:
            return 2;
        case K::String:
            return 3;
        case K::Date:
            return 4;
        case K::Class:
            return 5;
        case K::Enum:
            return enumClassOf(k.asEnum()) == EnumClass::ByValue ? 6 : 7;
        default:
            return 8;  // held by reference, equal by identity
    }
}

// A total order on ordered keys whose equality is exactly ==.
int compareKeys(const Dynamic& a, const Dynamic& b) {
    using K = Dynamic::Kind;
    // Equal ranks guarantee both keys are compared by the same rule below.
    const int ra = rankOf(a), rb = rankOf(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (a.kind()) {
        case K::Null:
            return 0;
        case K::Bool:
            return threeWay(a.asBool(), b.asBool());
        case K::Int:
        case K::Float:
            // Two ints compare as ints. A mix goes through double, so 1 and 1.0 compare equal, as
            // == says. NaN never gets here, because it is never treated as an ordered key.
            if (a.isInt() && b.isInt()) return threeWay(a.asInt(), b.asInt());
            return threeWay(a.asFloat(), b.asFloat());
        case K::String:
            return threeWay(a.asString(), b.asString());
        case K::Date:
            return threeWay(a.asDate().ms, b.asDate().ms);
        case K::Class: {
            const ClassRef& x = a.asClassRef();
            const ClassRef& y = b.asClassRef();
            if (int c = threeWay(x.name, y.name)) return c;
            return threeWay(x.isEnum, y.isEnum);
        }
        case K::Enum: {
            const EnumValue& x = a.asEnum();
            const EnumValue& y = b.asEnum();
            // The same enum object is equal to itself even when it holds a NaN.
            if (&x == &y) return 0;
            // Rank 7: an enum with a NaN argument equals only itself, so its address is its order.
            if (ra == 7) return threeWay(static_cast<const void*>(&x), static_cast<const void*>(&y));
            // Value-ordered enums compare on the same fields == checks (name, constructor,
            // argument count, then each argument recursively); the index field takes no part in
            // either.
            if (int c = threeWay(x.enumName, y.enumName)) return c;
            if (int c = threeWay(x.constructor, y.constructor)) return c;
            if (int c = threeWay(x.args.size(), y.args.size())) return c;
            for (std::size_t i = 0; i < x.args.size(); ++i)
                if (int c = compareKeys(x.args[i], y.args[i])) return c;
            return 0;
        }
        default:
            // The remaining kinds are held by reference and are equal only as the same object, so
            // their identity pointers order them.
            return threeWay(a.identity(), b.identity());
    }
}

struct DynamicKeyLess {
    bool operator()(const Dynamic& a, const Dynamic& b) const { return compareKeys(a, b) < 0; }
};

template <class K>
struct LessOf {
    using type = std::less<>;
};
template <>
struct LessOf<Dynamic> {
    using type = DynamicKeyLess;
};

}  // namespace

template <class K>
struct KeyedTable<K>::Index {
    using Less = typename LessOf<K>::type;
    using Tree = std::map<K, std::uint32_t, Less>;
    Tree at;                            // the place of every ordered key
    std::vector<std::uint32_t> walked;  // the places of the keys found by walking
    std::vector<std::uint8_t> gone;     // one per place once a member was removed: 1 when it was
    // The count of 1s in gone; size() subtracts it from the number of places.
    std::size_t removed = 0;

    // Where a key was found: its place among the entries, and where the
    // index keeps it, so that a removal forgets it without a second search.
    struct Found {
        std::size_t place;
        typename Tree::const_iterator node;  // an ordered key's node; the tree's end for a walked key
        std::size_t walkedAt;                // a walked key's position in `walked`
    };

    void add(const K& key, std::size_t place) {
        const auto p = static_cast<std::uint32_t>(place);
        switch (classOf(key)) {
            case KeyClass::Ordered:
                at.emplace(key, p);
                break;
            case KeyClass::Walked:
                walked.push_back(p);
                break;
            // An unequal key gets no index entry. Lookups for it fail, so setting a NaN key twice
            // appends two entries, with or without an index.
            case KeyClass::Unequal:
                break;
        }
        // Once removals have started, gone must grow with the entries so that every place has a
        // mark.
        if (!gone.empty()) gone.push_back(0);
    }

    // Where `key` is among `entries`, or nothing when no member has it.
    std::optional<Found> locate(const std::vector<Entry>& entries, Key key) const {
        // Only Dynamic keys can be unequal or walked; string and int keys go straight to the tree.
        if constexpr (std::is_same_v<K, Dynamic>) {
            switch (classOf(key)) {
                case KeyClass::Ordered:
                    break;
                case KeyClass::Unequal:
                    return std::nullopt;
                case KeyClass::Walked:
                    for (std::size_t i = 0; i < walked.size(); ++i)
                        if (entries[walked[i]].first == key) return Found{walked[i], at.end(), i};
                    return std::nullopt;
            }
        }
        const auto node = at.find(key);
        if (node == at.end()) return std::nullopt;
        // walkedAt is 0 here; drop tells the two cases apart by the node alone.
        return Found{node->second, node, 0};
    }

    // Forgets the member `found` locates.
    void drop(const Found& found) {
        // A walked key has the tree's end as its node, so it is erased from walked by position.
        if (found.node != at.end())
            at.erase(found.node);
        else
            walked.erase(walked.begin() + static_cast<std::ptrdiff_t>(found.walkedAt));
    }
};

template <class K>
KeyedTable<K>::KeyedTable() noexcept = default;
template <class K>
KeyedTable<K>::KeyedTable(const KeyedTable& other)
    : entries_(other.entries_), index_(other.index_ ? std::make_unique<Index>(*other.index_) : nullptr) {}
template <class K>
KeyedTable<K>::KeyedTable(KeyedTable&& other) noexcept = default;
template <class K>
KeyedTable<K>& KeyedTable<K>::operator=(const KeyedTable& other) {
    // Copy first, then the noexcept move: a copy that throws leaves this table unchanged.
    if (this != &other) *this = KeyedTable(other);
    return *this;
}
template <class K>
KeyedTable<K>& KeyedTable<K>::operator=(KeyedTable&& other) noexcept = default;
template <class K>
KeyedTable<K>::~KeyedTable() = default;

template <class K>
const Dynamic* KeyedTable<K>::find(Key key) const {
    if (!index_) {
        // Without an index the first entry whose key == the asked key wins.
        for (const Entry& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const auto found = index_->locate(entries_, key);
    return found ? &entries_[found->place].second : nullptr;
}

template <class K>
void KeyedTable<K>::set(Key key, Dynamic value) {
    // An existing key keeps its place and only its value changes, so the order reflects first
    // insertion.
    if (Dynamic* d = find(key)) {
        *d = std::move(value);
        return;
    }
    // K(key) makes an owned key from the lookup form it was given.
    entries_.emplace_back(K(key), std::move(value));
    // The 16th new entry builds the index over all entries; after that, each new place is added
    // one at a time.
    if (index_)
        index_->add(entries_.back().first, entries_.size() - 1);
    else if (entries_.size() >= indexFrom)
        indexAll();
}

template <class K>
bool KeyedTable<K>::remove(Key key) {
    if (!index_) {
        // Without an index there are no holes: erasing shifts the later entries down and keeps
        // their order.
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == key) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    const auto found = index_->locate(entries_, key);
    if (!found) return false;
    const std::size_t place = found->place;
    index_->drop(*found);
    // The place stays, marked, until enough places are gone to close them up.
    if (index_->gone.empty()) index_->gone.assign(entries_.size(), 0);
    index_->gone[place] = 1;
    ++index_->removed;
    // The hole becomes an empty entry at once, releasing its value before the close-up.
    entries_[place] = Entry();
    // Compacts once holes are more than half the places: with 20 places, the 11th removal does it.
    if (index_->removed * 2 > entries_.size()) closeUp();
    return true;
}

template <class K>
std::size_t KeyedTable<K>::size() const {
    return entries_.size() - (index_ ? index_->removed : 0);
}

template <class K>
Members<K> KeyedTable<K>::members() const {
    // The marks go with the range, or null when nothing was removed.
    const std::uint8_t* gone = index_ && !index_->gone.empty() ? index_->gone.data() : nullptr;
    return Members<K>(entries_.data(), entries_.data() + entries_.size(), gone);
}

template <class K>
void KeyedTable<K>::indexAll() {
    index_ = std::make_unique<Index>();
    // Rebuilding from nothing gives an empty gone and a zero removed count.
    for (std::size_t i = 0; i < entries_.size(); ++i) index_->add(entries_[i].first, i);
}

template <class K>
void KeyedTable<K>::closeUp() {
    std::vector<Entry> kept;
    // Survivors keep their relative order. The index is rebuilt with fresh places, or dropped when
    // fewer than 16 remain, which returns the table to linear search.
    kept.reserve(entries_.size() - index_->removed);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!index_->gone[i]) kept.push_back(std::move(entries_[i]));
    entries_ = std::move(kept);
    if (entries_.size() >= indexFrom)
        indexAll();
    else
        index_.reset();
}

// The template's members are defined only in this file, so only these three key types are built.
template class KeyedTable<std::string>;
template class KeyedTable<int>;
template class KeyedTable<Dynamic>;

}  // namespace detail

// Record

const Dynamic& Record::get(std::string_view name) const {
    // An absent field gives the shared null instead of throwing.
    const Dynamic* d = find(name);
    return d ? *d : nullValue();
}

std::vector<std::string> Record::names() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (const auto& f : fields()) out.push_back(f.first);
    return out;
}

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
// The array is moved into a new shared array, so this Dynamic refers to storage of its own.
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

// A null object pointer leaves the value Null rather than an Instance holding nothing.
Dynamic::Dynamic(std::shared_ptr<Object> o) {
    if (o) v_ = std::move(o);
}

Dynamic Dynamic::record(std::initializer_list<std::pair<std::string, Dynamic>> fields) {
    auto r = std::make_shared<Record>();
    // A repeated name overwrites the earlier value and keeps the first one's place.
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

// Every kind except null, bool, the two numbers, dates and functions counts, strings and class
// refs included.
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
    // A float is accepted and turned into an int by toInt.
    if (isFloat()) return toInt(std::get<double>(v_));
    wrongKind("int", kind());
}

double Dynamic::asFloat() const {
    if (isFloat()) return std::get<double>(v_);
    // An int is widened to double.
    if (isInt()) return std::get<int>(v_);
    wrongKind("float", kind());
}

const std::string& Dynamic::asString() const {
    if (!isString()) wrongKind("string", kind());
    return std::get<std::string>(v_);
}

// Each reference accessor checks the kind, then dereferences the shared pointer, handing out a
// mutable reference even from a const Dynamic.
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
            // Only a string that strtod consumes to its end is a number: "12" gives 12, while
            // "12px" and "" give NaN.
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
            // NaN counts as false, like zero.
            return d != 0 && !std::isnan(d);
        }
        case Kind::String:
            return !std::get<std::string>(v_).empty();
        default:
            // Every other kind is true, even an empty array or map.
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
            // Arrays print as "[1,2]" and lists as "{1,2}".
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
            for (auto& f : asRecord().fields()) {
                s += first ? " " : ", ";
                first = false;
                s += f.first + " : " + f.second.toString();
            }
            // A record prints as "{ a : 1, b : 2 }" and an empty one as "{}".
            return s + (first ? "}" : " }");
        }
        case Kind::StringMap: {
            std::string s = "{";
            bool first = true;
            for (auto& e : asStringMap().entries()) {
                // Maps print as "{k => v, k2 => v2}", with no spaces inside the braces.
                s += (first ? "" : ", ") + e.first + " => " + e.second.toString();
                first = false;
            }
            return s + "}";
        }
        case Kind::IntMap: {
            std::string s = "{";
            bool first = true;
            for (auto& e : asIntMap().entries()) {
                s += (first ? "" : ", ") + std::to_string(e.first) + " => " + e.second.toString();
                first = false;
            }
            return s + "}";
        }
        case Kind::ObjectMap: {
            std::string s = "{";
            bool first = true;
            for (auto& e : asObjectMap().entries()) {
                s += (first ? "" : ", ") + e.first.toString() + " => " + e.second.toString();
                first = false;
            }
            return s + "}";
        }
        case Kind::Enum: {
            const EnumValue& e = asEnum();
            // An enum without arguments prints as its constructor alone; with arguments it prints
            // as "Some(1,2)".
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
    // Reading a field of a non-record, or an index past an array's end, gives the shared null
    // instead of an exception.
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
                // dynamic_cast to void* gives the most-derived object's address, so one instance
                // seen through different bases has one identity.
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
    // Numbers compare across int and float, so 1 == 1.0 holds; a NaN equals nothing, itself
    // included.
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
            // Enums compare by name, constructor and arguments, never by index.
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
            // Reference kinds are equal only when they are the same object.
            return a.identity() == b.identity();
    }
}

int imod(int a, int b) {
    if (b == 0) throw Exception("Mod by 0 Error.");
    // x % -1 is always 0, and returning it directly avoids the overflow of INT_MIN % -1 in C++.
    if (b == -1) return 0;
    // C++ % takes the sign of the dividend: imod(-7, 3) is -1.
    return a % b;
}

int idiv(int a, int b) {
    if (b == 0) throw Exception("Division by 0 Error.");
    // Division by -1 is negation through wrapSub(0, a) instead of a / -1, which overflows for
    // INT_MIN.
    if (b == -1) return wrapSub(0, a);
    // Division truncates toward zero: idiv(-7, 2) is -3.
    return a / b;
}

}  // namespace runtime
