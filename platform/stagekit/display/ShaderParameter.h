#pragma once
// One attribute or uniform of a shader, found in its GLSL declarations.
// `value` is null until set. For an attribute it holds the values of all
// vertices of a draw in order (one number per vertex for a float, four for a
// vec4); for a uniform, the uniform's components (element 0 for a bool).
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "stagekit/display/ShaderParameterType.h"

namespace stagekit::display {

class ShaderParameterBase : public runtime::Object {
public:
    ShaderParameterBase(std::string name, ShaderParameterType type, bool isAttribute, int index)
        : name(std::move(name)), type(type), isAttribute(isAttribute), index(index) {}

    const std::string name;
    const ShaderParameterType type;
    // Vertex attribute (per vertex) or uniform.
    const bool isAttribute;
    // Order of declaration among the shader's parameters.
    const int index;

    // The value as doubles (bools as 0 and 1); empty when null.
    virtual std::vector<double> valueAsDoubles() const = 0;
    virtual bool hasValue() const = 0;
};

// T is double for float types, bool for bool types, int for int types.
template <class T>
class ShaderParameter : public ShaderParameterBase {
public:
    using ShaderParameterBase::ShaderParameterBase;

    std::optional<std::vector<T>> value;

    std::vector<double> valueAsDoubles() const override {
        std::vector<double> out;
        if (value) {
            out.reserve(value->size());
            for (const auto& v : *value) out.push_back(static_cast<double>(v));
        }
        return out;
    }
    bool hasValue() const override { return value.has_value(); }
};

}  // namespace stagekit::display
