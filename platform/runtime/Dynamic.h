#pragma once
// Dynamic: a value of any kind. Used for save data, JSON, window attribute
// records, tween targets and configuration records.
//
// Scalars (null, bool, int, float, string, date) are held by value. Arrays,
// records, maps, enum values, bytes, class instances and functions are held by
// reference: copying a Dynamic shares them, so a record handed to a tween, a
// save or a callback is the same record its owner goes on changing.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/Func.h"

namespace runtime {

class Dynamic;
class Object;

using DynArray = std::vector<Dynamic>;

// An anonymous record: named fields in the order they were first set.
class Record {
public:
    bool has(std::string_view name) const;
    // The field's value, or null when absent.
    const Dynamic& get(std::string_view name) const;
    Dynamic* find(std::string_view name);
    const Dynamic* find(std::string_view name) const;
    void set(std::string_view name, Dynamic value);
    bool remove(std::string_view name);
    std::vector<std::string> names() const;
    std::size_t size() const;
    bool empty() const;

    std::vector<std::pair<std::string, Dynamic>> fields;
};

// Maps keep insertion order, so that iteration is repeatable.
template <class K>
class OrderedMap {
public:
    bool has(const K& key) const { return indexOf(key) >= 0; }
    const Dynamic* find(const K& key) const;
    Dynamic* find(const K& key);
    void set(const K& key, Dynamic value);
    bool remove(const K& key);
    std::size_t size() const { return entries.size(); }

    std::vector<std::pair<K, Dynamic>> entries;

private:
    long indexOf(const K& key) const;
};

using StringMap = OrderedMap<std::string>;
using IntMap = OrderedMap<int>;
using ObjectMap = OrderedMap<Dynamic>;

// A value of an enumeration: enum name, constructor name and arguments.
// Enum values compare by value (same enum, constructor and arguments).
struct EnumValue {
    std::string enumName;
    std::string constructor;
    int index = 0;
    DynArray args;
};

// A list (linked list in the save format; kept apart from arrays there).
struct DynList {
    DynArray items;
};

using Bytes = std::vector<std::uint8_t>;
using DynFunction = Func<Dynamic(const DynArray&)>;

// A date as milliseconds since 1970 (UTC).
struct Date {
    double ms = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

// A class or an enumeration itself (not a value of it), by its full dotted name.
struct ClassRef {
    std::string name;
    bool isEnum = false;
    friend bool operator==(const ClassRef&, const ClassRef&) = default;
};

class Dynamic {
public:
    enum class Kind {
        Null,
        Bool,
        Int,
        Float,
        String,
        Array,
        List,
        Record,
        StringMap,
        IntMap,
        ObjectMap,
        Enum,
        Bytes,
        Date,
        Instance,
        Function,
        Class
    };

    // Every constructor, the copies and the destructor are defined in
    // Dynamic.cpp: the variant behind a value has seventeen kinds, and
    // instantiating its copy, move and destruction in every file that
    // includes this header (nearly all of them) would cost each of those
    // files' compiles more than their own code does.
    Dynamic() noexcept;
    Dynamic(std::nullptr_t) noexcept;
    Dynamic(const Dynamic& other);
    Dynamic(Dynamic&& other) noexcept;
    Dynamic& operator=(const Dynamic& other);
    Dynamic& operator=(Dynamic&& other) noexcept;
    ~Dynamic();
    Dynamic(bool b);
    Dynamic(int i);
    Dynamic(double d);
    Dynamic(const char* s);
    Dynamic(std::string s);
    Dynamic(std::string_view s);
    Dynamic(DynArray a);
    Dynamic(std::shared_ptr<DynArray> a);
    Dynamic(std::shared_ptr<DynList> l);
    Dynamic(std::shared_ptr<Record> r);
    Dynamic(std::shared_ptr<StringMap> m);
    Dynamic(std::shared_ptr<IntMap> m);
    Dynamic(std::shared_ptr<ObjectMap> m);
    Dynamic(std::shared_ptr<EnumValue> e);
    Dynamic(std::shared_ptr<Bytes> b);
    Dynamic(Date d);
    Dynamic(std::shared_ptr<Object> o);
    Dynamic(DynFunction f);
    Dynamic(ClassRef c);
    // Other integer types are narrowed explicitly, never by accident.
    template <class T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int>,
                               int> = 0>
    Dynamic(T) = delete;

    // Builders.
    static Dynamic record(std::initializer_list<std::pair<std::string, Dynamic>> fields = {});
    static Dynamic array(std::initializer_list<Dynamic> items = {});
    static Dynamic enumValue(std::string enumName, std::string constructor, DynArray args = {},
                             int index = 0);
    template <class T>
    static Dynamic instance(const std::shared_ptr<T>& obj) {
        return Dynamic(std::static_pointer_cast<Object>(obj));
    }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isFloat() const { return kind() == Kind::Float; }
    bool isNumber() const { return isInt() || isFloat(); }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isRecord() const { return kind() == Kind::Record; }
    bool isInstance() const { return kind() == Kind::Instance; }
    bool isFunction() const { return kind() == Kind::Function; }
    bool isClassRef() const { return kind() == Kind::Class; }
    // A record, an instance, a text, an array, a list, a map, an enum value or bytes;
    // not null, a number, a bool, a date or a function.
    bool isObject() const;

    // Strict accessors: throw runtime::Exception when the kind differs.
    bool asBool() const;
    int asInt() const;       // an int, or a float converted with toInt
    double asFloat() const;  // an int or a float
    const std::string& asString() const;
    DynArray& asArray() const;
    DynList& asList() const;
    Record& asRecord() const;
    StringMap& asStringMap() const;
    IntMap& asIntMap() const;
    ObjectMap& asObjectMap() const;
    EnumValue& asEnum() const;
    Bytes& asBytes() const;
    Date asDate() const;
    const std::shared_ptr<Object>& asInstance() const;
    const DynFunction& asFunction() const;
    const ClassRef& asClassRef() const;
    template <class T>
    std::shared_ptr<T> asObject() const {
        if (!isInstance()) return nullptr;
        return std::dynamic_pointer_cast<T>(asInstance());
    }

    // Lenient conversions: numbers read as numbers (null as 0), flags as flags.
    double toNumber() const;
    bool toBool() const;
    // The value's text form: "null", "true", "3", "0.5", texts as they are,
    // records as {a: 1, b: x}, arrays as [1,2].
    std::string toString() const;

    // Record field access (null when this is not a record or the field is absent).
    const Dynamic& operator[](std::string_view field) const;
    // Array element access (null when out of range or not an array).
    const Dynamic& at(std::size_t i) const;
    std::size_t size() const;  // array length, record field count, map size, text bytes

    // Equality: scalars by value (an int and a float by numeric value), enum
    // values by value, texts by content; everything held by reference by identity.
    friend bool operator==(const Dynamic& a, const Dynamic& b);
    friend bool operator!=(const Dynamic& a, const Dynamic& b) { return !(a == b); }

    const void* identity() const;  // address of the shared object, or null for scalars

private:
    template <class P>
    static P nonNull(P p) {
        if (!p) throw std::invalid_argument("Dynamic: null pointer");
        return p;
    }

    using Value =
        std::variant<std::monostate, bool, int, double, std::string, std::shared_ptr<DynArray>,
                     std::shared_ptr<DynList>, std::shared_ptr<Record>, std::shared_ptr<StringMap>,
                     std::shared_ptr<IntMap>, std::shared_ptr<ObjectMap>, std::shared_ptr<EnumValue>,
                     std::shared_ptr<Bytes>, Date, std::shared_ptr<Object>, DynFunction, ClassRef>;
    Value v_;
};

const char* kindName(Dynamic::Kind k);

// Defined once Dynamic is complete: a pair holding a Dynamic needs its full type.
inline std::size_t Record::size() const { return fields.size(); }
inline bool Record::empty() const { return fields.empty(); }

}  // namespace runtime
