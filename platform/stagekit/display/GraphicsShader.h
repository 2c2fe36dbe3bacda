#pragma once
// The shader of vector fills (beginShaderFill). Its standard inputs, which
// the platform itself feeds, are named with the prefix "stagekit_":
//   attributes stagekit_Position (vec4: the vertex in the object's space,
//   z 0, w 1), stagekit_TextureCoord (vec2, 0..1), stagekit_Alpha (float: the
//   object's concatenated alpha), stagekit_ColorMultiplier and
//   stagekit_ColorOffset (vec4; offsets in -255..255);
//   uniforms stagekit_Matrix (mat4: object space to clip space),
//   stagekit_HasColorTransform (bool), stagekit_TextureSize (vec2, pixels),
//   stagekit_ObjectAlpha (float: the same alpha as stagekit_Alpha, for
//   programs that want it without an attribute and a varying);
//   sampler bitmap.
// The default programs draw the bitmap with alpha and colour transform. A
// subclass may set glVertexSource/glFragmentSource before construct();
// construct() fills only those still empty, then runs initGL().
#include <memory>

#include "stagekit/display/Shader.h"

namespace stagekit::display {

class GraphicsShader : public Shader {
public:
    static std::shared_ptr<GraphicsShader> create();
    void construct() override;

    static const char* defaultVertexSource();
    static const char* defaultFragmentSource();

    std::shared_ptr<ShaderInput> bitmap;
    std::shared_ptr<ShaderParameter<double>> stagekit_Alpha;
    std::shared_ptr<ShaderParameter<double>> stagekit_ColorMultiplier;
    std::shared_ptr<ShaderParameter<double>> stagekit_ColorOffset;
    std::shared_ptr<ShaderParameter<double>> stagekit_Position;
    std::shared_ptr<ShaderParameter<double>> stagekit_TextureCoord;
    std::shared_ptr<ShaderParameter<double>> stagekit_Matrix;
    std::shared_ptr<ShaderParameter<bool>> stagekit_HasColorTransform;
    std::shared_ptr<ShaderParameter<double>> stagekit_TextureSize;

protected:
    void bindFields() override;
};

}  // namespace stagekit::display
