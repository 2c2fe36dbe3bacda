/*
 * Maps each parameter type to how many numbers one element of its value holds: one vertex's share
 * for an attribute, or the whole uniform.
 */
#include "stagekit/display/ShaderParameterType.h"

namespace stagekit::display {

int shaderParameterSize(ShaderParameterType t) {
    switch (t) {
        case ShaderParameterType::BOOL:
        case ShaderParameterType::FLOAT:
        case ShaderParameterType::INT:
            return 1;
        case ShaderParameterType::BOOL2:
        case ShaderParameterType::FLOAT2:
        case ShaderParameterType::INT2:
            return 2;
        case ShaderParameterType::BOOL3:
        case ShaderParameterType::FLOAT3:
        case ShaderParameterType::INT3:
            return 3;
        case ShaderParameterType::BOOL4:
        case ShaderParameterType::FLOAT4:
        case ShaderParameterType::INT4:
        case ShaderParameterType::MATRIX2X2:
            return 4;
        case ShaderParameterType::MATRIX3X3:
            return 9;
        case ShaderParameterType::MATRIX4X4:
            return 16;
    }
    // Reached only for a value outside the enumerators, since the switch covers each of them; such
    // a type counts as one number.
    return 1;
}

}  // namespace stagekit::display
