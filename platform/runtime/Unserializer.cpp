/*
 * Reads the tagged text form written by Serializer back into a Dynamic: readValue() dispatches on
 * one tag character to a reader for each kind, and container readers recurse into it. All readers
 * share one cursor pos_, strings_ (every text read, for R references), cache_ (containers,
 * instances, enum values, dates and bytes in read order, for r references), a running cost charged
 * against budget_, and depth_ and deepest_ for the nesting limit. open() and close() bracket each
 * container: open checks the depth, charges one unit and reserves a cache slot; close records the
 * container's total cost and height, so that a later reference charges the same cost and depth as
 * reading the value anew. Class and enum names go through the Resolver, and any bad input throws
 * an Exception through fail().
 */
#include "runtime/Unserializer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/EnumType.h"
#include "runtime/Exception.h"
#include "runtime/Object.h"
#include "runtime/Serializer.h"
#include "runtime/Type.h"

namespace runtime {

namespace {
// What one read may build: Serializer::maxValues units, charged as
// Serializer::textCost and maxValues say (a reference costs what it refers
// to, a name what the written form of the value spells out). About four
// million values, far beyond any save, while a small hostile text
// ("u2000000000", references to references) cannot make the reader build
// gigabytes. The cost depends only on the value read, so whatever was read
// can be written and read back within the same budget.
constexpr std::size_t kBudget = Serializer::maxValues;
// readDigits stops growing a number once it reaches 2^53 but still consumes the rest of its
// digits, so a run of any length fits in int64 without overflow and is then rejected by whatever
// range check follows.
constexpr std::int64_t kDigitsCap = std::int64_t(1) << 53;

// The six-bit alphabet of bytes: A-Z are 0-25, a-z 26-51, digits 52-61, '%' 62 and ':' 63; any
// other character gives -1 and is rejected.
int bytesDigit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '%') return 62;
    if (c == ':') return 63;
    return -1;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only marks how far a number runs; from_chars decides whether that run is a valid number.
bool floatChar(char c) {
    return c == '+' || c == ',' || c == '-' || c == '.' || c == '/' || (c >= '0' && c <= '9') || c == 'E' ||
           c == 'e';
}

// Printable ASCII is kept as it is and anything else becomes \xNN, so an error message never
// carries a raw control byte.
std::string shown(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return std::string(1, c);
    static const char hex[] = "0123456789ABCDEF";
    return std::string("\\x") + hex[u >> 4] + hex[u & 15];
}

const EnumType* enumByName(const std::string& name) { return EnumType::byName(name); }
}  // namespace

// The default resolver has no class lookup, so c, C and A tags fail with "Class not found"; enums
// come from the global EnumType registry.
Unserializer::Unserializer(std::string_view text) : Unserializer(text, Resolver{nullptr, &enumByName}) {}

Unserializer::Unserializer(std::string_view text, Resolver resolver)
    : text_(text), resolver_(std::move(resolver)), budget_(kBudget) {}

Dynamic Unserializer::run(std::string_view text) { return Unserializer(text).unserialize(); }

Dynamic Unserializer::run(std::string_view text, const Resolver& resolver) {
    return Unserializer(text, resolver).unserialize();
}

void Unserializer::fail(const std::string& what) const { throw Exception(what); }

char Unserializer::peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

void Unserializer::charge(std::size_t units) {
    // Compares against the budget before subtracting so the test cannot overflow: with a budget of
    // 4,000,000 and a cost of 3,999,999, a charge of 2 fails.
    if (units > budget_ || cost_ > budget_ - units)
        fail("Invalid data: it expands to more than " + std::to_string(budget_) + " values");
    cost_ += units;
}

// Rewinds the cost to start, dropping whatever reading the name texts charged (an R reference or
// an escaped spelling), and charges textCost of the given lengths instead, so the charge depends
// only on the names the value holds.
void Unserializer::chargeNames(std::size_t start, std::initializer_list<std::size_t> lengths) {
    cost_ = start;
    for (std::size_t n : lengths) charge(Serializer::textCost(n));
}

std::int64_t Unserializer::readDigits() {
    // An optional '-' then decimal digits; with no digits at all the result is 0.
    bool negative = false;
    if (peek() == '-') {
        negative = true;
        ++pos_;
    }
    std::int64_t k = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
        if (k < kDigitsCap) k = k * 10 + (text_[pos_] - '0');
        ++pos_;
    }
    return negative ? -k : k;
}

int Unserializer::readInt(const char* error) {
    std::int64_t v = readDigits();
    // Values past the int range, including those held at the cap, fail with the caller's message.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) fail(error);
    return static_cast<int>(v);
}

double Unserializer::readFloat() {
    // Takes the longest run of number characters; from_chars accepts no leading '+', so it is
    // skipped. The whole run is consumed even where from_chars stops early.
    std::size_t start = pos_;
    while (pos_ < text_.size() && floatChar(text_[pos_])) ++pos_;
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    if (first != last && *first == '+') ++first;
    double d = 0;
    auto r = std::from_chars(first, last, d, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: infinity or zero, with its sign.
        bool negative = *first == '-';
        std::string_view s(r.ptr == first ? first : first, static_cast<std::size_t>(last - first));
        std::size_t e = s.find_first_of("eE");
        // Out of range with a negative exponent means too small: "1e-400" gives 0 and "-1e400"
        // gives minus infinity.
        bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
        double big = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -big : big;
    }
    // Any other parse failure, an empty run included, gives NaN rather than an error.
    if (r.ec != std::errc()) return std::numeric_limits<double>::quiet_NaN();
    return d;
}

bool Unserializer::closes(const char* container) {
    // Ending the text here is an error; a 'h' is consumed and closes the container.
    if (pos_ >= text_.size()) fail(std::string("Invalid data: the text ends inside ") + container);
    if (peek() != 'h') return false;
    ++pos_;
    return true;
}

void Unserializer::expect(char c, const char* error) {
    if (peek() != c || pos_ >= text_.size()) fail(error);
    ++pos_;
}

std::string Unserializer::readString() {
    // The length counts encoded characters, so "5:a%20b" spans five characters and decodes to "a
    // b".
    std::int64_t len = readDigits();
    if (peek() != ':' || pos_ >= text_.size()) fail("Invalid string length");
    ++pos_;
    // The length is checked against what is left of the text before anything is reserved or
    // copied.
    if (len < 0 || static_cast<std::uint64_t>(len) > text_.size() - pos_) fail("Invalid string length");
    const std::size_t n = static_cast<std::size_t>(len);
    std::string_view enc = text_.substr(pos_, n);
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        char c = enc[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < n) {
            int hi = hexDigit(enc[i + 1]), lo = hexDigit(enc[i + 2]);
            if (hi < 0 || lo < 0) fail("Invalid string escape at position " + std::to_string(pos_ + i));
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;  // also a "%" with fewer than two characters after it
        }
    }
    // The charge uses the decoded length.
    charge(Serializer::textCost(out.size()));
    pos_ += n;
    // Every text read, keys and class names from readText() included, is kept for R references in
    // read order.
    strings_.push_back(out);
    return out;
}

std::string Unserializer::readText(const char* error) {
    Dynamic v = readValue();
    if (!v.isString()) fail(error);
    return v.asString();
}

Unserializer::Scope Unserializer::open(const Dynamic& container, bool cached) {
    // The depth is checked and charged before anything inside is read, so deep nesting fails
    // early.
    if (depth_ >= Serializer::maxDepth)
        fail("Invalid data: nested deeper than " + std::to_string(Serializer::maxDepth) +
             " levels at position " + std::to_string(pos_ ? pos_ - 1 : 0));
    charge(1);
    ++depth_;
    // The Scope saves the cache slot (or max when the container is not cached), the cost after
    // open's own unit and the outer deepest_; deepest_ is then reset so close() measures only this
    // subtree.
    Scope s{cached ? cache_.size() : std::numeric_limits<std::size_t>::max(), cost_, deepest_};
    deepest_ = depth_;
    // The slot is marked open, so a reference to it from its own contents is refused as a cycle.
    if (cached) cache_.push_back(Cached{container, 0, 0, true});
    return s;
}

int Unserializer::close(const Scope& s) {
    // Height counts this container and the levels below it: an array inside an array that holds a
    // number closes with height 1 for the inner and 2 for the outer.
    int height = deepest_ - depth_ + 1;
    if (s.cacheIndex < cache_.size()) {
        Cached& c = cache_[s.cacheIndex];
        // The +1 adds back the unit open() charged before costBefore was taken.
        c.cost = cost_ - s.costBefore + 1;
        c.height = height;
        c.open = false;
    }
    --depth_;
    // The outer value is restored, but a deeper level reached inside is kept so the parent's
    // height includes it.
    deepest_ = std::max(s.deepestBefore, deepest_);
    return height;
}

void Unserializer::readFields(const Dynamic& target, const Type* type) {
    // Reads key and value pairs until 'g'; each value is read before the field is looked up, so an
    // unknown or read-only field is consumed and dropped.
    for (;;) {
        if (pos_ >= text_.size()) fail("Invalid object");
        if (text_[pos_] == 'g') {
            ++pos_;
            return;
        }
        Dynamic key = readValue();
        if (!key.isString()) fail("Invalid object key");
        Dynamic value = readValue();
        if (!type) {
            target.asRecord().set(key.asString(), std::move(value));
            continue;
        }
        const Type::Field* f = type->field(key.asString());
        if (!f || !f->set) continue;  // a field the class no longer has
        try {
            f->set(*target.asInstance(), value);
        } catch (const std::exception& e) {
            fail("Invalid value of field " + key.asString() + " of " + type->name() + ": " + e.what());
        }
    }
}

Dynamic Unserializer::readEnum(const EnumType& e, const std::string& constructor, int index,
                               std::size_t start) {
    // The cost is rebased to start plus the enum and constructor names as they are held.
    chargeNames(start, {e.name().size(), constructor.size()});
    expect(':', "Invalid enum format");
    std::int64_t n = readDigits();
    const EnumType::Constructor* c = e.constructor(constructor);
    // The argument count must equal the constructor's arity, which also bounds the loop below.
    if (!c || n != c->arity) fail("Invalid enum format");
    // An uncached scope counts the arguments toward depth and height; the enum value is cached
    // only after it is built, so its arguments cannot refer to it.
    Scope s = open(Dynamic(), false);
    DynArray args;
    for (std::int64_t i = 0; i < n; ++i) args.push_back(readValue());
    int height = close(s);
    Dynamic v = Dynamic::enumValue(e.name(), constructor, std::move(args), index);
    cache_.push_back(Cached{v, cost_ - start, height, false});
    return v;
}

Dynamic Unserializer::unserialize() { return readValue(); }

Dynamic Unserializer::readValue() {
    if (pos_ >= text_.size()) fail("Invalid data: the text ends at position " + std::to_string(pos_));
    // at is where the tag stood, for error messages; each plain scalar below costs one unit.
    const std::size_t at = pos_;
    const char tag = text_[pos_++];
    switch (tag) {
        case 'n':
            charge(1);
            return Dynamic();
        case 't':
            charge(1);
            return Dynamic(true);
        case 'f':
            charge(1);
            return Dynamic(false);
        case 'z':
            charge(1);
            return Dynamic(0);
        case 'i':
            charge(1);
            return Dynamic(readInt("Invalid integer"));
        case 'd':
            charge(1);
            return Dynamic(readFloat());
        case 'k':
            charge(1);
            return Dynamic(std::numeric_limits<double>::quiet_NaN());
        case 'm':
            charge(1);
            return Dynamic(-std::numeric_limits<double>::infinity());
        case 'p':
            charge(1);
            return Dynamic(std::numeric_limits<double>::infinity());
        case 'y':
            // Charged inside readString().
            return Dynamic(readString());
        case 'R':
            return readStringReference();
        case 'o':
            return readRecord();
        case 'a':
            return readArray();
        case 'l':
            return readList();
        case 'b':
            return readStringMap();
        case 'q':
            return readIntMap();
        case 'M':
            return readObjectMap();
        case 'v':
            return readDate(at);
        case 's':
            return readBytes();
        case 'c':
        case 'C':
            return readInstance(tag);
        case 'w':
            return readEnumByName();
        case 'j':
            return readEnumByIndex();
        case 'A':
            return readClassRef();
        case 'B':
            return readEnumRef();
        case 'r':
            return readReference();
        default:
            break;
    }
    fail("Invalid char " + shown(tag) + " at position " + std::to_string(at));
}

// R<index>: a text read before, by its place among the texts.
Dynamic Unserializer::readStringReference() {
    std::int64_t n = readDigits();
    // The index counts texts in read order; the text is charged in full, as if read again.
    if (n < 0 || static_cast<std::uint64_t>(n) >= strings_.size()) fail("Invalid string reference");
    const std::string& s = strings_[static_cast<std::size_t>(n)];
    charge(Serializer::textCost(s.size()));
    return Dynamic(s);
}

// o<name><value>...g: an anonymous record.
Dynamic Unserializer::readRecord() {
    Dynamic rec = Dynamic::record();
    Scope s = open(rec);
    readFields(rec, nullptr);
    close(s);
    return rec;
}

// a...h: an array, where n is one null and u<k> a run of k nulls.
Dynamic Unserializer::readArray() {
    Dynamic arr{DynArray()};
    Scope s = open(arr);
    DynArray& a = arr.asArray();
    for (;;) {
        if (closes("an array")) break;
        char c = peek();
        if (c == 'u' || c == 'n') {
            const std::size_t start = pos_++;
            std::int64_t k = 1;
            if (c == 'u') {
                k = readDigits();
                if (k < 0) fail("Invalid array format");
                // The runs so far and this one may make no more nulls than
                // the text up to here allows (Serializer::runNullsAt); a run
                // beyond that is refused before its nulls are made.
                if (static_cast<std::uint64_t>(k) > Serializer::runNullsAt(start) - runNulls_)
                    fail("Invalid array format: more nulls than the text can hold at position " +
                         std::to_string(start));
                // runNulls_ totals the run nulls over the whole read, not per array.
                runNulls_ += static_cast<std::size_t>(k);
            }
            // Charged before the resize, so a run too large for the budget fails before its nulls
            // are allocated.
            charge(static_cast<std::size_t>(k));
            a.resize(a.size() + static_cast<std::size_t>(k));
            continue;
        }
        a.push_back(readValue());
    }
    close(s);
    return arr;
}

// l...h: a list.
Dynamic Unserializer::readList() {
    Dynamic list(std::make_shared<DynList>());
    Scope s = open(list);
    for (;;) {
        if (closes("a list")) break;
        list.asList().items.push_back(readValue());
    }
    close(s);
    return list;
}

// b<key><value>...h: a map with text keys.
Dynamic Unserializer::readStringMap() {
    Dynamic map(std::make_shared<StringMap>());
    Scope s = open(map);
    for (;;) {
        if (closes("a map")) break;
        std::string key = readText("Invalid string map key");
        map.asStringMap().set(key, readValue());
    }
    close(s);
    return map;
}

// q:<key><value>...h: a map with integer keys.
Dynamic Unserializer::readIntMap() {
    Dynamic map(std::make_shared<IntMap>());
    Scope s = open(map);
    for (;;) {
        // Each entry is ':' followed by an untagged integer key and then a value; 'h' ends the
        // map.
        if (pos_ >= text_.size()) fail("Invalid IntMap format");
        char c = text_[pos_++];
        if (c == 'h') break;
        if (c != ':') fail("Invalid IntMap format");
        int key = readInt("Invalid IntMap format");
        map.asIntMap().set(key, readValue());
    }
    close(s);
    return map;
}

// M<key><value>...h: a map with any values as keys.
Dynamic Unserializer::readObjectMap() {
    Dynamic map(std::make_shared<ObjectMap>());
    Scope s = open(map);
    for (;;) {
        if (closes("a map")) break;
        Dynamic key = readValue();
        map.asObjectMap().set(key, readValue());
    }
    close(s);
    return map;
}

// v<ms>: a date; `at` is where its tag stood.
Dynamic Unserializer::readDate(std::size_t at) {
    charge(1);
    const double ms = readFloat();
    // NaN and infinities fail, and so does a run that could not be parsed, since readFloat gives
    // NaN for it.
    if (!std::isfinite(ms)) fail("Invalid date at position " + std::to_string(at));
    Dynamic d(Date{ms});
    // Cached with cost 1 and height 0, so a reference to a date costs what reading it did.
    cache_.push_back(Cached{d, 1, 0, false});
    return d;
}

// s<len>:<six bits a character>: bytes.
Dynamic Unserializer::readBytes() {
    std::int64_t len = readDigits();
    if (peek() != ':' || pos_ >= text_.size()) fail("Invalid bytes length");
    ++pos_;
    // A length of 1 modulo 4 is refused because one trailing character holds only 6 bits: 4
    // characters give 24 bits or 3 bytes, 3 give 2 bytes, and 2 give 1 byte with 4 bits dropped.
    if (len < 0 || static_cast<std::uint64_t>(len) > text_.size() - pos_ || len % 4 == 1)
        fail("Invalid bytes length");
    const std::size_t n = static_cast<std::size_t>(len);
    charge(Serializer::textCost(n));
    auto bytes = std::make_shared<Bytes>();
    bytes->reserve(n * 3 / 4);
    unsigned acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < n; ++i) {
        int d = bytesDigit(text_[pos_ + i]);
        if (d < 0) fail("Invalid bytes at position " + std::to_string(pos_ + i));
        acc = (acc << 6) | static_cast<unsigned>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes->push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    pos_ += n;
    Dynamic b(bytes);
    cache_.push_back(Cached{b, Serializer::textCost(n), 0, false});
    return b;
}

// c<class><fields>g, or C<class>...g for a class that reads itself: an
// instance of a class the resolver knows.
Dynamic Unserializer::readInstance(char tag) {
    const std::size_t start = cost_;
    std::string name = readText("Invalid class name");
    const Type* type = resolver_.resolveClass ? resolver_.resolveClass(name) : nullptr;
    if (!type) fail("Class not found " + name);
    // The cost since start is replaced by the length of the resolved class name.
    chargeNames(start, {type->name().size()});  // written again under the class's own name
    std::shared_ptr<Object> obj = type->createInstance();
    if (!obj) fail("Class not found " + name);
    Dynamic inst(obj);
    // The scope opens after the name is read, so the name's texts enter strings_ before the
    // instance takes its cache slot.
    Scope s = open(inst);
    if (tag == 'c') {
        readFields(inst, type);
    } else {
        // For 'C' the object reads its own contents through this reader and must leave the cursor
        // on the closing 'g'.
        auto* custom = dynamic_cast<Serializable*>(obj.get());
        if (!custom) fail("Invalid custom data");
        try {
            custom->unserialize(*this);
        } catch (const Exception&) {
            // Errors that fail() already raised pass through unchanged; other std exceptions are
            // wrapped.
            throw;
        } catch (const std::exception& e) {
            fail(std::string("Invalid custom data: ") + e.what());
        }
        if (pos_ >= text_.size() || text_[pos_] != 'g') fail("Invalid custom data");
        ++pos_;
    }
    close(s);
    // Replaces the cost close() stored, so a reference to the instance charges its name as well as
    // its contents.
    cache_[s.cacheIndex].cost = cost_ - start;
    return inst;
}

// w<enum><name>:<n><args>: an enum value by its constructor's name.
Dynamic Unserializer::readEnumByName() {
    const std::size_t start = cost_;
    std::string name = readText("Invalid enum format");
    const EnumType* e = resolver_.resolveEnum ? resolver_.resolveEnum(name) : nullptr;
    if (!e) fail("Enum not found " + name);
    std::string constructor = readText("Invalid enum format");
    // indexOf supplies the constructor's index from its name.
    return readEnum(*e, constructor, e->indexOf(constructor), start);
}

// j<enum>:<index>:<n><args>: an enum value by its constructor's index.
Dynamic Unserializer::readEnumByIndex() {
    const std::size_t start = cost_;
    std::string name = readText("Invalid enum format");
    const EnumType* e = resolver_.resolveEnum ? resolver_.resolveEnum(name) : nullptr;
    if (!e) fail("Enum not found " + name);
    expect(':', "Invalid enum format");
    std::int64_t index = readDigits();
    // The index must name one of the enum's constructors.
    if (index < 0 || static_cast<std::uint64_t>(index) >= e->constructors().size())
        fail("Unknown enum index " + name + "@" + std::to_string(index));
    const std::string constructor = e->constructors()[static_cast<std::size_t>(index)].name;
    return readEnum(*e, constructor, static_cast<int>(index), start);
}

// A<name>: a class itself.
Dynamic Unserializer::readClassRef() {
    const std::size_t start = cost_;
    std::string name = readText("Invalid class name");
    const Type* type = resolver_.resolveClass ? resolver_.resolveClass(name) : nullptr;
    if (!type) fail("Class not found " + name);
    chargeNames(start, {type->name().size()});
    charge(1);
    // The second ClassRef member is false for a class and true for an enumeration.
    return Dynamic(ClassRef{type->name(), false});
}

// B<name>: an enumeration itself.
Dynamic Unserializer::readEnumRef() {
    const std::size_t start = cost_;
    std::string name = readText("Invalid enum format");
    const EnumType* e = resolver_.resolveEnum ? resolver_.resolveEnum(name) : nullptr;
    if (!e) fail("Enum not found " + name);
    chargeNames(start, {e->name().size()});
    charge(1);
    return Dynamic(ClassRef{e->name(), true});
}

// r<index>: a container or value read before, shared again.
Dynamic Unserializer::readReference() {
    std::int64_t n = readDigits();
    // Only containers, instances, enum values, dates and bytes enter cache_, so plain scalars and
    // texts cannot be referenced this way.
    if (n < 0 || static_cast<std::uint64_t>(n) >= cache_.size()) fail("Invalid reference");
    const Cached& c = cache_[static_cast<std::size_t>(n)];
    if (c.open) fail("Invalid reference");  // to a value that holds it: a cycle
    // The stored height makes a shared value count as deep as if written out again, and charging
    // its full cost keeps repeated references from building more than the budget allows.
    if (depth_ + c.height > Serializer::maxDepth)
        fail("Invalid data: nested deeper than " + std::to_string(Serializer::maxDepth) + " levels");
    charge(c.cost);
    deepest_ = std::max(deepest_, depth_ + c.height);
    return c.value;
}

}  // namespace runtime
