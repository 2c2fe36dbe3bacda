/*
 * Turns runtime type names into dotted class names, builds one-line debug text from label/value
 * pairs, and parses comma-separated integers. Each getClassName overload gets a raw name from
 * runtime::Type (or the Type itself) and passes it through formatPackage. getDebugString uses up
 * its pairs: each non-null pair goes back to LabelValuePair's pool once its text is read.
 */
#include "orb/util/OrbStringUtil.h"

#include <cerrno>
#include <cstdlib>

#include "orb/OrbServices.h"
#include "orb/math/OrbMath.h"
#include "runtime/Type.h"

namespace orb::util {

std::string OrbStringUtil::getClassName(const runtime::Object* obj, bool simple) {
    if (!obj) return "";
    return formatPackage(runtime::Type::nameOf(*obj), simple);
}

std::string OrbStringUtil::getClassName(const runtime::Type* cls, bool simple) {
    if (!cls) return "";
    return formatPackage(cls->name(), simple);
}

std::string OrbStringUtil::getClassName(const std::type_info& cls, bool simple) {
    // A type_info always exists, so unlike the pointer overloads this one has no null case.
    return formatPackage(runtime::Type::nameOf(cls), simple);
}

std::string OrbStringUtil::formatPackage(const std::string& name, bool simple) {
    if (name.empty()) return "";
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A "::" pair becomes one dot and i skips its second colon, while a lone ':' is copied as
        // is. Example: "orb::util::OrbTimer" gives "orb.util.OrbTimer", and with simple only
        // "OrbTimer"; a name with no dot stays whole.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    if (simple) {
        auto dot = out.rfind('.');
        if (dot != std::string::npos) out = out.substr(dot + 1);
    }
    return out;
}

std::string OrbStringUtil::getDebugString(const std::vector<std::shared_ptr<LabelValuePair>>& pairs) {
    std::string out = "(";
    // When services supplies no debuggerPrecision function, numbers are rounded to 3 decimals.
    const int precision = services.debuggerPrecision ? services.debuggerPrecision() : 3;
    for (const auto& pair : pairs) {
        if (!pair) continue;
        out += pair->label;
        out += ": ";
        runtime::Dynamic v = pair->value;
        // Only numeric values are rounded; any other value goes through toString unchanged.
        if (v.isNumber()) v = math::OrbMath::roundDecimal(v.toNumber(), precision);
        out += v.toString();
        out += " | ";
        // The pair is pooled right after its text is read, so the caller must not use any of the
        // passed pairs after this call.
        LabelValuePair::_pool().put(pair);
    }
    // Drop the last separator's "| " (or the lone "(" of an empty list), then trim.
    out.erase(out.size() >= 2 ? out.size() - 2 : 0);
    // Example with one pair: the loop gives "(x: V | ", the erase leaves "(x: V ", trimming gives
    // "(x: V", and the result is "(x: V)". An empty list gives ")".
    auto isSpace = [](char c) { return c == ' ' || (c >= 9 && c <= 13); };
    std::size_t b = 0, e = out.size();
    while (b < e && isSpace(out[b])) ++b;
    while (e > b && isSpace(out[e - 1])) --e;
    return out.substr(b, e - b) + ")";
}

std::optional<std::vector<int>> OrbStringUtil::toIntArray(const std::optional<std::string>& text) {
    // Text made only of commas still gives an array, one 0 per piece: ",," gives [0, 0, 0].
    if (!text || text->empty()) return std::nullopt;
    std::vector<int> out;
    std::size_t start = 0;
    while (true) {
        auto comma = text->find(',', start);
        std::string piece =
            text->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const char* p = piece.c_str();
        while (*p == ' ' || (*p >= 9 && *p <= 13)) ++p;
        bool neg = false;
        const char* q = p;
        // The sign is read here only to detect a hex prefix after it; the decimal branch parses
        // from p and leaves the sign to strtoll.
        if (*q == '+' || *q == '-') {
            neg = *q == '-';
            ++q;
        }
        long long v = 0;
        // Example: "-0x10" parses "10" in base 16 and negates it to -16. A bare "0x" gives 0.
        if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) {
            v = std::strtoll(q + 2, nullptr, 16);
            if (neg) v = -v;
        } else {
            // strtoll stops at the first character that is not a digit, so " 12abc" gives 12 and
            // "abc" gives 0.
            v = std::strtoll(p, nullptr, 10);
        }
        // Only the low 32 bits are kept, so "0xFFFFFFFF" reads 4294967295 and is stored as -1.
        out.push_back(static_cast<int>(static_cast<unsigned long long>(v) & 0xFFFFFFFFu));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace orb::util
