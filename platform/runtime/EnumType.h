#pragma once
// Enumerations by name: a registry of the enumerations whose values are
// written and read by name (the save data text). An enumeration joins with one
// registration in its unit's registration step (runtime/Registration.h):
//
//   runtime::EnumType::define("orb.util.OrbSaveStatus", {{"EMPTY", 0}, {"BOUND", 2}, {"ERROR", 1}});
//
// Constructors are listed in declaration order; their index is their place in
// that list.
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

class EnumType {
public:
    struct Constructor {
        std::string name;
        int arity = 0;  // the number of arguments
    };

    // Registers (or replaces) the enumeration of that full dotted name.
    static const EnumType& define(std::string name, std::vector<Constructor> constructors);
    static const EnumType* byName(std::string_view name);

    const std::string& name() const { return name_; }
    const std::vector<Constructor>& constructors() const { return constructors_; }
    // The constructor of that name, or null.
    const Constructor* constructor(std::string_view name) const;
    // The index of the constructor of that name, or -1.
    int indexOf(std::string_view name) const;

private:
    std::string name_;
    std::vector<Constructor> constructors_;
};

}  // namespace runtime
