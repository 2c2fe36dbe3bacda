#pragma once
// Field access by name on records and on registered class instances.
// A name may be a dotted path ("scale.x") when every intermediate is a record
// or a registered instance.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"

namespace runtime {

class Object;

namespace Reflect {

// The field's value; null when absent. Instance fields read through their getter.
Dynamic field(const Dynamic& obj, std::string_view path);
// Writes the field; an instance field writes through its setter. Throws when an
// instance has no writable field of that name or an intermediate is missing.
void setField(const Dynamic& obj, std::string_view path, const Dynamic& value);
bool hasField(const Dynamic& obj, std::string_view path);
// Field names of a record (in order) or of a registered instance.
std::vector<std::string> fields(const Dynamic& obj);
// Deletes a record field; false when absent or not a record.
bool deleteField(const Dynamic& obj, std::string_view name);
// A record, an instance, a text or an array (not null, a number, a bool or a function).
bool isObject(const Dynamic& v);
// The field read as a 64-bit float; null and absent read as 0.
double number(const Dynamic& obj, std::string_view path);

}  // namespace Reflect
}  // namespace runtime
