#pragma once
// Reads the data text that runtime::Serializer writes (see Serializer.h),
// also the tags a sharing writer uses: r<index> (an object read before) and
// j<enum>:<index>:<n><args> (an enum value by index).
//
// Bad input never crashes, hangs or takes unbounded memory: every error is a
// runtime::Exception with a text ("Invalid char X at position N", "Invalid
// string length", "Invalid string reference", "Invalid reference", "Invalid
// object", "Invalid object key", "Invalid IntMap format", "Invalid bytes
// length", "Invalid custom data", "Invalid enum format", "Class not found
// <name>", "Enum not found <name>", "Unknown enum index <enum>@<index>", and
// clear texts for nesting deeper than Serializer::maxDepth, bad escapes,
// runs of nulls beyond what Serializer::runNullsAt allows where they stand,
// and data that would expand past the reader's budget).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Func.h"

namespace runtime {

class Type;
class EnumType;

class Unserializer {
public:
    struct Resolver {
        // Null results (and empty functions) mean "not found".
        Func<const Type*(const std::string&)> resolveClass;
        Func<const EnumType*(const std::string&)> resolveEnum;
    };

    // The resolver resolves no class (class instances are refused unless a
    // resolver says which classes may be made) and enumerations by name.
    explicit Unserializer(std::string_view text);
    Unserializer(std::string_view text, Resolver resolver);

    // Reads the next value.
    Dynamic unserialize();
    // Bytes read so far; the text's length once everything is read.
    std::size_t position() const { return pos_; }
    bool atEnd() const { return pos_ >= text_.size(); }

    // Reads one value from the text.
    static Dynamic run(std::string_view text);
    static Dynamic run(std::string_view text, const Resolver& resolver);

private:
    struct Cached {
        Dynamic value;
        std::size_t cost = 0;  // what a copy of it costs (see charge)
        int height = 0;        // the containers it nests, itself included
        bool open = true;      // still being read: a reference to it would be a cycle
    };
    struct Scope {
        std::size_t cacheIndex;
        std::size_t costBefore;
        int deepestBefore;
    };

    [[noreturn]] void fail(const std::string& what) const;
    char peek() const;
    std::int64_t readDigits();
    double readFloat();
    int readInt(const char* error);
    // At a container's closing 'h': consumes it and gives true. Fails when
    // the text ends inside the container.
    bool closes(const char* container);
    void expect(char c, const char* error);
    void charge(std::size_t units);
    // Charges the names of a value as its written form spells them (an
    // enumeration's, a class's own name), in place of what the text spelled
    // since `start`: a text may name a class by an older name, or give an
    // enumeration constructor by its index.
    void chargeNames(std::size_t start, std::initializer_list<std::size_t> lengths);
    Dynamic readValue();
    // The readers of the tags that take more than one step, after the tag.
    Dynamic readStringReference();
    Dynamic readRecord();
    Dynamic readArray();
    Dynamic readList();
    Dynamic readStringMap();
    Dynamic readIntMap();
    Dynamic readObjectMap();
    Dynamic readDate(std::size_t at);
    Dynamic readBytes();
    Dynamic readInstance(char tag);
    Dynamic readEnumByName();
    Dynamic readEnumByIndex();
    Dynamic readClassRef();
    Dynamic readEnumRef();
    Dynamic readReference();
    std::string readString();
    std::string readText(const char* error);  // a value that must be a text
    Scope open(const Dynamic& container, bool cached = true);
    int close(const Scope& s);  // the container's height
    void readFields(const Dynamic& target, const Type* type);
    // `start`: the cost before the enumeration's name was read.
    Dynamic readEnum(const EnumType& e, const std::string& constructor, int index, std::size_t start);

    std::string_view text_;
    std::size_t pos_ = 0;
    Resolver resolver_;
    std::vector<std::string> strings_;
    std::vector<Cached> cache_;
    int depth_ = 0;
    int deepest_ = 0;
    std::size_t cost_ = 0;
    std::size_t budget_ = 0;
    std::size_t runNulls_ = 0;  // the nulls that the runs read so far made
};

}  // namespace runtime
