#pragma once
// Class names for the registries that keep one entry per class, and the
// one-line debug text with which engine objects describe themselves.
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "orb/util/LabelValuePair.h"

namespace runtime {
class Object;
class Type;
}  // namespace runtime

namespace orb::util {

class OrbStringUtil {
public:
    // The full dotted name of the object's class ("orb.util.OrbTimerManager"),
    // or only the part after the last dot with simple. Null gives "".
    static std::string getClassName(const runtime::Object* obj, bool simple = false);
    static std::string getClassName(const std::shared_ptr<runtime::Object>& obj, bool simple = false) {
        return getClassName(obj.get(), simple);
    }
    static std::string getClassName(const runtime::Type* cls, bool simple = false);
    static std::string getClassName(const std::type_info& cls, bool simple = false);

    // "::" becomes "."; with simple only the part after the last ".".
    static std::string formatPackage(const std::string& name, bool simple);

    // "(label: value | label: value)"; numbers are rounded to the debugger's
    // precision (3 decimals before the hub handed the debugger down,
    // orb/OrbServices.h). Every pair goes back to its pool.
    static std::string getDebugString(const std::vector<std::shared_ptr<LabelValuePair>>& pairs);

    // The text split at ","; each piece read as a decimal or "0x" hex integer,
    // 0 when it does not start with a number. Empty text gives no array.
    static std::optional<std::vector<int>> toIntArray(const std::optional<std::string>& text);
};

}  // namespace orb::util
