#pragma once
namespace stagekit::display {

// The GLSL type of a shader parameter.
enum class ShaderParameterType {
    BOOL,
    BOOL2,
    BOOL3,
    BOOL4,
    FLOAT,
    FLOAT2,
    FLOAT3,
    FLOAT4,
    INT,
    INT2,
    INT3,
    INT4,
    MATRIX2X2,
    MATRIX3X3,
    MATRIX4X4,
};

// Numbers per element (per vertex for an attribute): 1 for FLOAT, 4 for FLOAT4, 16 for MATRIX4X4.
int shaderParameterSize(ShaderParameterType t);

}  // namespace stagekit::display
