#pragma once
// The data text: one value written as a sequence of tagged items (the save
// files' format). Serializer writes it and Unserializer reads it back.
//
//   null n · int 0 z, other ints i<n> · floats d<%.15g>, NaN k, -inf m, +inf p
//   (a whole float from -1 to 255 is written as an int) · true t, false f ·
//   text y<len>:<escaped>, a text written before R<index> · record o<name><value>...g ·
//   array a...h (a run of k >= 2 nulls u<k>) · list l...h · date v<ms> ·
//   string map b...h · int map q:<key><value>...h · object map M<key><value>...h ·
//   bytes s<len>:<six bits a character> · instance c<class><fields>g, or
//   C<class>...g for a class that writes itself · enum value w<enum><name>:<n><args> ·
//   a class itself A<name>, an enumeration itself B<name>.
//
// Texts are escaped byte by byte: letters, digits and ! ' ( ) * - . _ stay,
// every other byte becomes %XX (upper-case hex).
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Func.h"

namespace runtime {

class Type;
class Serializer;
class Unserializer;

// A class whose instances write and read their own part of the data text
// (written with the tag C). unserialize reads exactly what serialize wrote.
class Serializable {
public:
    virtual ~Serializable() = default;
    virtual void serialize(Serializer& s) const = 0;
    virtual void unserialize(Unserializer& u) = 0;
};

class Serializer {
public:
    // Containers nested deeper than this are refused (the reader's limit too).
    static constexpr int maxDepth = 512;
    // An array may hold freeNulls nulls and nullsPerValue more for each of
    // its other elements (the reader's limit too): a run of nulls costs a
    // few bytes however long it is, and this keeps what a text can make in
    // proportion to the values it holds.
    static constexpr std::size_t freeNulls = 4096;
    static constexpr std::size_t nullsPerValue = 64;
    static constexpr bool nullsFit(std::size_t nulls, std::size_t values) {
        return nulls <= freeNulls + nullsPerValue * values;
    }

    // Which registered classes may be written; empty: every one.
    Func<bool(const Type&)> classFilter;

    // Appends the value. Throws runtime::Exception "Cannot serialize function"
    // for a function, "Cannot serialize <value>" for what has no written form,
    // and a clear error for a value that holds itself, nests too deeply or
    // holds an array of more nulls than nullsFit allows.
    void serialize(const Dynamic& value);
    const std::string& text() const { return buf_; }

    static std::string run(const Dynamic& value);
    // The text rule's escaping of one text (without the y<len>: prefix).
    static std::string escape(std::string_view text);
    // The six-bits-a-character form of bytes (without the s<len>: prefix).
    static std::string encodeBytes(const Bytes& bytes);
    // A float as the data text writes it after "d": "%.15g" in the C locale.
    static std::string formatFloat(double d);

private:
    void writeString(const std::string& s);
    void writeInt(int i);
    void enter(const Dynamic& container);
    void leave() { open_.pop_back(); }
    void writeFields(const Dynamic& instance, const Type& type);
    // One writer per kind of value that takes more than a tag.
    void writeFloat(double d);
    void writeRecord(const Dynamic& v);
    void writeArray(const Dynamic& v);
    void writeList(const Dynamic& v);
    void writeDate(const Dynamic& v);
    void writeStringMap(const Dynamic& v);
    void writeIntMap(const Dynamic& v);
    void writeObjectMap(const Dynamic& v);
    void writeBytes(const Bytes& bytes);
    void writeEnum(const Dynamic& v);
    void writeInstance(const Dynamic& v);

    std::string buf_;
    std::unordered_map<std::string, int> strings_;
    std::vector<const void*> open_;  // the containers being written, outermost first
};

}  // namespace runtime
