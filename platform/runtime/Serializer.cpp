/*
 * Writes one Dynamic as the tagged data text. serialize dispatches on the value's kind to the
 * writers, which recurse back into serialize for contents. Every step charges cost_, so a value
 * too large to read back throws TooLarge. enter and leave keep the stack of open containers for
 * cycle and depth checks. strings_ numbers each distinct text so that repeats become references,
 * and runNulls_ tracks the nulls already made by runs so that null runs stay within runNullsAt. A
 * Serializer is used for one value, since that state is never reset.
 */
#include "runtime/Serializer.h"

#include <charconv>
#include <cmath>

#include "runtime/Exception.h"
#include "runtime/Object.h"
#include "runtime/Type.h"

namespace runtime {

namespace {
// Indexed by a 6-bit value; encodeBytes turns each three bytes into four of these characters.
const char kBytesAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";

bool keptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' ||
           c == '\'' || c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == '_';
}
}  // namespace

// Each byte is judged unsigned, so every byte of 0x80 and above is escaped; a space becomes %20.
std::string Serializer::escape(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Serializer::encodeBytes(const Bytes& bytes) {
    std::string out;
    // ceil(8n/6) characters: with no padding, 4 bytes give 6.
    out.reserve((bytes.size() * 8 + 5) / 6);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // 24 bits are split into four 6-bit indices, high bits first.
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kBytesAlphabet[(v >> 18) & 63];
        out += kBytesAlphabet[(v >> 12) & 63];
        out += kBytesAlphabet[(v >> 6) & 63];
        out += kBytesAlphabet[v & 63];
    }
    std::size_t rest = bytes.size() - i;
    // A single leftover byte gives two characters, its top six bits and then its low two bits
    // shifted up; two leftover bytes give three.
    if (rest == 1) {
        unsigned v = bytes[i];
        out += kBytesAlphabet[v >> 2];
        out += kBytesAlphabet[(v << 4) & 63];
    } else if (rest == 2) {
        unsigned v = (bytes[i] << 8) | bytes[i + 1];
        out += kBytesAlphabet[v >> 10];
        out += kBytesAlphabet[(v >> 4) & 63];
        out += kBytesAlphabet[(v << 2) & 63];
    }
    return out;
}

std::string Serializer::formatFloat(double d) {
    char buf[64];
    // to_chars does not depend on the locale; with 15 significant digits 0.1 gives "0.1", and 64
    // bytes holds any such result.
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

std::string Serializer::run(const Dynamic& value) {
    Serializer s;
    s.serialize(value);
    return s.buf_;
}

void Serializer::charge(std::size_t units) {
    // Written as two comparisons so that cost_ + units cannot wrap around; a refused charge leaves
    // cost_ unchanged.
    if (units > maxValues || cost_ > maxValues - units)
        throw TooLarge("Cannot serialize a value of more than " + std::to_string(maxValues) +
                       " values: a reader would not read it back");
    cost_ += units;
}

void Serializer::writeString(const std::string& s) {
    // Charged before the reference lookup, so a repeated text costs as much as its first writing
    // and the cost depends only on the value.
    charge(textCost(s.size()));
    auto it = strings_.find(s);
    if (it != strings_.end()) {
        buf_ += 'R';
        buf_ += std::to_string(it->second);
        return;
    }
    // Texts are numbered in first-written order; field names, class names and texts held as values
    // all share this numbering.
    strings_.emplace(s, static_cast<int>(strings_.size()));
    std::string e = escape(s);
    buf_ += 'y';
    // The length counts escaped characters, not the original bytes.
    buf_ += std::to_string(e.size());
    buf_ += ':';
    buf_ += e;
}

void Serializer::writeInt(int i) {
    if (i == 0) {
        buf_ += 'z';
    } else {
        buf_ += 'i';
        buf_ += std::to_string(i);
    }
}

void Serializer::enter(const Dynamic& container) {
    // Only the open containers are compared, so one container held twice side by side is written
    // twice, not refused; a null identity is never matched.
    const void* id = container.identity();
    for (const void* o : open_) {
        if (o == id && id) {
            throw Exception("Cannot serialize a " + std::string(kindName(container.kind())) +
                            " that holds itself (a cycle)");
        }
    }
    // At most maxDepth containers can be open at once; the next one throws.
    if (static_cast<int>(open_.size()) >= maxDepth)
        throw Exception("Cannot serialize values nested deeper than " + std::to_string(maxDepth) + " levels");
    charge(1);
    open_.push_back(id);
}

void Serializer::writeFields(const Dynamic& instance, const Type& type) {
    Object& obj = *instance.asInstance();
    for (const std::string& name : type.fieldNames()) {
        const Type::Field* f = type.field(name);
        // A field without a setter is skipped, even when it has a getter.
        if (!f || !f->set) continue;  // only what a reader can put back
        writeString(name);
        serialize(f->get(obj));
    }
}

void Serializer::serialize(const Dynamic& v) {
    using K = Dynamic::Kind;
    switch (v.kind()) {
        case K::Null:
            // Scalars charge one unit each; texts and containers charge in their writers.
            charge(1);
            buf_ += 'n';
            return;
        case K::Bool:
            charge(1);
            buf_ += v.asBool() ? 't' : 'f';
            return;
        case K::Int:
            charge(1);
            writeInt(v.asInt());
            return;
        case K::Float:
            charge(1);
            writeFloat(v.asFloat());
            return;
        case K::String:
            writeString(v.asString());
            return;
        case K::Record:
            writeRecord(v);
            return;
        case K::Array:
            writeArray(v);
            return;
        case K::List:
            writeList(v);
            return;
        case K::Date:
            writeDate(v);
            return;
        case K::StringMap:
            writeStringMap(v);
            return;
        case K::IntMap:
            writeIntMap(v);
            return;
        case K::ObjectMap:
            writeObjectMap(v);
            return;
        case K::Bytes:
            writeBytes(v.asBytes());
            return;
        case K::Enum:
            writeEnum(v);
            return;
        case K::Instance:
            writeInstance(v);
            return;
        case K::Class:
            charge(1);
            // Costs one unit plus the name's text cost.
            buf_ += v.asClassRef().isEnum ? 'B' : 'A';
            writeString(v.asClassRef().name);
            return;
        case K::Function:
            throw Exception("Cannot serialize function");
    }
    // Reached only for a kind outside the cases above.
    throw Exception("Cannot serialize " + v.toString());
}

void Serializer::writeFloat(double d) {
    if (std::isnan(d)) {
        buf_ += 'k';
    } else if (std::isinf(d)) {
        buf_ += d < 0 ? 'm' : 'p';
    } else if (d >= -1 && d <= 255 && d == std::floor(d)) {
        // A dynamic value holds such a float as an integer.
        writeInt(static_cast<int>(d));
    } else {
        // Every other finite float, such as 0.5 or 256.0, is written as d0.5 or d256.
        buf_ += 'd';
        buf_ += formatFloat(d);
    }
}

void Serializer::writeRecord(const Dynamic& v) {
    enter(v);
    // Records close with g; arrays, lists and maps close with h.
    buf_ += 'o';
    for (const auto& [name, value] : v.asRecord().fields()) {
        writeString(name);
        serialize(value);
    }
    buf_ += 'g';
    leave();
}

void Serializer::writeArray(const Dynamic& v) {
    enter(v);
    buf_ += 'a';
    // Nulls are counted and flushed before the next non-null and at the end, so trailing nulls
    // become a run too.
    std::size_t nulls = 0;
    for (const Dynamic& e : v.asArray()) {
        if (e.isNull()) {
            ++nulls;
        } else {
            writeNulls(nulls);
            nulls = 0;
            serialize(e);
        }
    }
    writeNulls(nulls);
    buf_ += 'h';
    leave();
}

// One null is n, more are one run u<count>, as long as runNullsAt allows the
// run where it stands. Beyond that, the fewest nulls are spelled out first
// (each n a byte further on allows runNullsPerByte more) so that the rest
// still goes in one run.
void Serializer::writeNulls(std::size_t count) {
    if (count == 0) return;
    // Each null costs one unit, whether it is spelled out or run.
    charge(count);
    std::size_t spelled = 0;
    const std::size_t wanted = runNulls_ + count;
    const std::size_t allowed = runNullsAt(buf_.size());
    // Each spelled n moves the u one byte later, which allows runNullsPerByte more nulls and needs
    // one fewer, so the overflow is divided by 9 rounding up. Trace at size 10 with count 70000:
    // the allowance is 65616, 488 are spelled, and u69512 stands at 498, where 69520 are allowed.
    if (wanted > allowed) spelled = (wanted - allowed + runNullsPerByte) / (runNullsPerByte + 1);
    // A run is written only for two or more nulls, so one null is just n.
    if (count - std::min(spelled, count) < 2) spelled = count;
    buf_.append(spelled, 'n');
    const std::size_t run = count - spelled;
    if (run == 0) return;
    buf_ += 'u';
    buf_ += std::to_string(run);
    // Only run nulls count toward the limit; spelled ones are held to the text's length by their
    // own bytes.
    runNulls_ += run;
}

void Serializer::writeList(const Dynamic& v) {
    enter(v);
    buf_ += 'l';
    // Lists write no null runs; each null is an n.
    for (const Dynamic& e : v.asList().items) serialize(e);
    buf_ += 'h';
    leave();
}

void Serializer::writeDate(const Dynamic& v) {
    double ms = v.asDate().ms;
    // An infinite or NaN date is refused before anything is written.
    if (!std::isfinite(ms)) throw Exception("Cannot serialize " + v.toString());
    charge(1);
    buf_ += 'v';
    buf_ += formatFloat(ms);
}

void Serializer::writeStringMap(const Dynamic& v) {
    enter(v);
    buf_ += 'b';
    for (const auto& [key, value] : v.asStringMap().entries()) {
        writeString(key);
        serialize(value);
    }
    buf_ += 'h';
    leave();
}

void Serializer::writeIntMap(const Dynamic& v) {
    enter(v);
    buf_ += 'q';
    for (const auto& [key, value] : v.asIntMap().entries()) {
        buf_ += ':';
        // Int keys are written inline and charge nothing; only their values do.
        buf_ += std::to_string(key);
        serialize(value);
    }
    buf_ += 'h';
    leave();
}

void Serializer::writeObjectMap(const Dynamic& v) {
    enter(v);
    buf_ += 'M';
    for (const auto& [key, value] : v.asObjectMap().entries()) {
        // Keys are full values of any kind, checked and charged like values.
        serialize(key);
        serialize(value);
    }
    buf_ += 'h';
    leave();
}

void Serializer::writeBytes(const Bytes& bytes) {
    // Charged on the encoded length, using the same formula as encodeBytes' reserve, before
    // encoding.
    charge(textCost((bytes.size() * 8 + 5) / 6));
    std::string e = encodeBytes(bytes);
    buf_ += 's';
    buf_ += std::to_string(e.size());
    buf_ += ':';
    buf_ += e;
}

void Serializer::writeEnum(const Dynamic& v) {
    enter(v);
    const EnumValue& e = v.asEnum();
    buf_ += 'w';
    writeString(e.enumName);
    writeString(e.constructor);
    buf_ += ':';
    // The argument count tells the reader how many values follow; enum values have no closing tag.
    buf_ += std::to_string(e.args.size());
    for (const Dynamic& a : e.args) serialize(a);
    leave();
}

// An instance of a registered class the filter lets through: C and the
// class's own writing for a Serializable, else c and its settable fields.
void Serializer::writeInstance(const Dynamic& v) {
    const Object& obj = *v.asInstance();
    const Type* type = Type::of(obj);
    // Refused before enter, so an unregistered or filtered-out class writes nothing.
    if (!type || (classFilter && !classFilter(*type))) throw Exception("Cannot serialize " + v.toString());
    enter(v);
    if (auto* custom = dynamic_cast<const Serializable*>(&obj)) {
        buf_ += 'C';
        writeString(type->name());
        // The class writes through this same Serializer, so what it writes is charged and checked
        // for cycles like any other value.
        custom->serialize(*this);
    } else {
        buf_ += 'c';
        writeString(type->name());
        writeFields(v, *type);
    }
    buf_ += 'g';
    leave();
}

}  // namespace runtime
