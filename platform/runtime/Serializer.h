#pragma once
// The data text: one value written as a sequence of tagged items (the save
// files' format). Serializer writes it and Unserializer reads it back.
//
//   null n · int 0 z, other ints i<n> · floats d<%.15g>, NaN k, -inf m, +inf p
//   (a whole float from -1 to 255 is written as an int) · true t, false f ·
//   text y<len>:<escaped>, a text written before R<index> · record o<name><value>...g ·
//   array a...h (a run of k >= 2 nulls u<k>, see runNullsAt) · list l...h · date v<ms> ·
//   string map b...h · int map q:<key><value>...h · object map M<key><value>...h ·
//   bytes s<len>:<six bits a character> · instance c<class><fields>g, or
//   C<class>...g for a class that writes itself · enum value w<enum><name>:<n><args> ·
//   a class itself A<name>, an enumeration itself B<name>.
//
// Texts are escaped byte by byte: letters, digits and ! ' ( ) * - . _ stay,
// every other byte becomes %XX (upper-case hex).
#include <map>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Exception.h"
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
    // A run of nulls (u<k>) costs a few bytes however long it is, so what
    // runs make is held to the length of the text: the runs of one text, up
    // to and including a run whose u stands at position p, make at most
    // runNullsAt(p) nulls together, runAllowance plus runNullsPerByte for
    // each byte before it. The reader refuses a run beyond that before it
    // makes its nulls; the writer never writes one: where a run would go
    // beyond it, it spells nulls out one n each until the rest fits, so it
    // never refuses an array for holding many nulls.
    static constexpr std::size_t runAllowance = 65536;
    static constexpr std::size_t runNullsPerByte = 8;
    static constexpr std::size_t runNullsAt(std::size_t position) {
        return runAllowance + runNullsPerByte * position;
    }

    // What one text may make a reader build, in units of one value: every
    // value costs one unit, a text one more for each 8 of its bytes and bytes
    // one more for each 8 characters of their written form (textCost), and an
    // enumeration value or an instance costs its names' texts besides. The
    // cost depends only on the value: the reader refuses a text that would
    // build more than this (so a small hostile text cannot make it build
    // gigabytes), and the writer refuses to write such a value, so that
    // whatever is written reads back.
    static constexpr std::size_t maxValues = std::size_t(1) << 22;
    static constexpr std::size_t textCost(std::size_t bytes) { return 1 + bytes / 8; }

    // The error of a value that costs more than maxValues. Nothing is wrong
    // with the value itself, only with its size.
    class TooLarge : public Exception {
    public:
        using Exception::Exception;
    };

    // Which registered classes may be written; empty: every one.
    Func<bool(const Type&)> classFilter;

    // Appends the value. Throws runtime::Exception "Cannot serialize function"
    // for a function, "Cannot serialize <value>" for what has no written form,
    // and a clear error for a value that holds itself or nests too deeply;
    // TooLarge as soon as what was written costs more than maxValues.
    void serialize(const Dynamic& value);
    const std::string& text() const { return buf_; }
    // What reading text() costs (see maxValues).
    std::size_t cost() const { return cost_; }

    static std::string run(const Dynamic& value);
    // The text rule's escaping of one text (without the y<len>: prefix).
    static std::string escape(std::string_view text);
    // The six-bits-a-character form of bytes (without the s<len>: prefix).
    static std::string encodeBytes(const Bytes& bytes);
    // A float as the data text writes it after "d": "%.15g" in the C locale.
    static std::string formatFloat(double d);

private:
    void charge(std::size_t units);
    void writeString(const std::string& s);
    void writeInt(int i);
    void enter(const Dynamic& container);
    void leave() { open_.pop_back(); }
    void writeFields(const Dynamic& instance, const Type& type);
    // One writer per kind of value that takes more than a tag.
    void writeFloat(double d);
    void writeRecord(const Dynamic& v);
    void writeArray(const Dynamic& v);
    void writeNulls(std::size_t count);  // a run of nulls in an array
    void writeList(const Dynamic& v);
    void writeDate(const Dynamic& v);
    void writeStringMap(const Dynamic& v);
    void writeIntMap(const Dynamic& v);
    void writeObjectMap(const Dynamic& v);
    void writeBytes(const Bytes& bytes);
    void writeEnum(const Dynamic& v);
    void writeInstance(const Dynamic& v);

    std::string buf_;
    // The texts written so far and their numbers, for the references that
    // repeat them. A tree: no choice of texts can make a lookup slow.
    std::map<std::string, int, std::less<>> strings_;
    std::vector<const void*> open_;  // the containers being written, outermost first
    std::size_t runNulls_ = 0;       // the nulls that the runs written so far make
    std::size_t cost_ = 0;
};

}  // namespace runtime
