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
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/Func.h"

namespace runtime {

class Dynamic;
class Object;

using DynArray = std::vector<Dynamic>;

namespace detail {

// The members of a record or a map, in the order they were first set, as a
// range for a loop: `for (const auto& [key, value] : record.fields())`. It
// stays valid until the record or map changes.
template <class K>
class Members {
public:
    using Entry = std::pair<K, Dynamic>;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        iterator() = default;
        iterator(const Entry* at, const Entry* end, const std::uint8_t* gone)
            : at_(at), end_(end), gone_(gone) {
            skip();
        }
        reference operator*() const { return *at_; }
        pointer operator->() const { return at_; }
        iterator& operator++() {
            ++at_;
            if (gone_) ++gone_;
            skip();
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++*this;
            return was;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

    private:
        // Members removed from a large record or map keep their place until
        // enough of them are gone to be worth closing up; the walk steps over them.
        void skip() {
            if (!gone_) return;
            while (at_ != end_ && *gone_) {
                ++at_;
                ++gone_;
            }
        }
        const Entry* at_ = nullptr;
        const Entry* end_ = nullptr;
        const std::uint8_t* gone_ = nullptr;
    };

    Members(const Entry* begin, const Entry* end, const std::uint8_t* gone)
        : begin_(begin), end_(end), gone_(gone) {}
    iterator begin() const { return iterator(begin_, end_, gone_); }
    iterator end() const { return iterator(end_, end_, nullptr); }

private:
    const Entry* begin_;
    const Entry* end_;
    const std::uint8_t* gone_;
};

// What records and maps keep their members in: a vector in the order the
// members were first set, searched from start to end while it is small, and
// beside it, once it has grown, an index from key to place: a tree, so that
// no choice of texts, numbers or other ordered keys can make a lookup slow.
// Keys that hold a function (an object map's function keys, and enum values
// with a function among their arguments, at any depth) have no order: such
// a key is found by walking the table's keys that hold a function, so a
// lookup of one costs O(w) for w of them. No save text or JSON text can make
// such a key, as neither can hold a function. Removing a member of an
// indexed table marks its place; the places are closed up once most of them
// are marked, so that a lookup costs O(log n) and a set or removal amortised
// O(log n).
template <class K>
class KeyedTable {
public:
    using Entry = std::pair<K, Dynamic>;
    using Key = std::conditional_t<std::is_same_v<K, std::string>, std::string_view, const K&>;

    KeyedTable() noexcept;
    KeyedTable(const KeyedTable& other);
    KeyedTable(KeyedTable&& other) noexcept;
    KeyedTable& operator=(const KeyedTable& other);
    KeyedTable& operator=(KeyedTable&& other) noexcept;
    ~KeyedTable();

    const Dynamic* find(Key key) const;
    Dynamic* find(Key key) { return const_cast<Dynamic*>(std::as_const(*this).find(key)); }
    void set(Key key, Dynamic value);
    bool remove(Key key);
    std::size_t size() const;
    Members<K> members() const;

private:
    struct Index;
    void indexAll();
    void closeUp();

    std::vector<Entry> entries_;
    std::unique_ptr<Index> index_;
};

}  // namespace detail

// An anonymous record: named fields in the order they were first set.
class Record {
public:
    bool has(std::string_view name) const { return find(name) != nullptr; }
    // The field's value, or null when absent.
    const Dynamic& get(std::string_view name) const;
    Dynamic* find(std::string_view name) { return fields_.find(name); }
    const Dynamic* find(std::string_view name) const { return fields_.find(name); }
    // Sets the field: a field already there keeps its place, a new one goes last.
    void set(std::string_view name, Dynamic value);
    bool remove(std::string_view name) { return fields_.remove(name); }
    std::vector<std::string> names() const;
    std::size_t size() const { return fields_.size(); }
    bool empty() const { return size() == 0; }
    // The fields in the order they were first set.
    detail::Members<std::string> fields() const { return fields_.members(); }

private:
    detail::KeyedTable<std::string> fields_;
};

// Maps keep insertion order, so that iteration is repeatable.
template <class K>
class OrderedMap {
public:
    bool has(const K& key) const { return find(key) != nullptr; }
    const Dynamic* find(const K& key) const { return entries_.find(key); }
    Dynamic* find(const K& key) { return entries_.find(key); }
    // Sets the entry: a key already there keeps its place, a new one goes last.
    void set(const K& key, Dynamic value);
    bool remove(const K& key) { return entries_.remove(key); }
    std::size_t size() const { return entries_.size(); }
    // The entries in the order their keys were first set.
    detail::Members<K> entries() const { return entries_.members(); }

private:
    detail::KeyedTable<K> entries_;
};

using StringMap = OrderedMap<std::string>;
using IntMap = OrderedMap<int>;
// Keys are found by Dynamic's ==: scalars and enum values by value, what
// else is held by reference by identity. An enum value must not change while
// it is a key, nor one among its arguments: changed through asEnum() after
// it was set, it breaks the order of the map's index, and that key or others
// may no longer be found or removed.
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

// Defined once Dynamic is complete: a value passed by value needs its full type.
inline void Record::set(std::string_view name, Dynamic value) { fields_.set(name, std::move(value)); }
template <class K>
void OrderedMap<K>::set(const K& key, Dynamic value) {
    entries_.set(key, std::move(value));
}

}  // namespace runtime
