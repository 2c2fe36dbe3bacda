#pragma once
// The GLSL pair of the engine's quad and triangle shader, on its own so that
// any program (the engine, platform tests, benchmarks) can use the one source
// without linking the engine. OrbGraphicsShader is the shader object that
// carries it.
//
// The vertex program runs the platform's standard body, then multiplies in
// the batch's per-vertex alpha and, for batches with a colour transform,
// replaces the colour varyings by the batch's per-vertex values. The fragment
// program samples the (premultiplied) bitmap, undoes the premultiplication,
// applies the multipliers and offsets, clamps, and premultiplies again with
// the batch alpha.
//
// Two lighter pairs give the same pixels, bit for bit, for the batches they
// are chosen for (see OrbGraphicsShader::forBatch): `alphaVertex` /
// `alphaFragment` for batches without a colour transform (one alpha per
// vertex, no colour varyings, no switches), and `plainVertex` /
// `plainFragment` for batches without a colour transform whose alphas are
// all 1 (no per-vertex attribute of the engine at all). Both still declare
// the two switches, so the software renderer reads them like the full pair.
namespace orb::graphics::tile {

struct OrbGraphicsShaderSource {
    static constexpr const char* vertex = R"GLSL(
attribute float stagekit_Alpha;
attribute vec4 stagekit_ColorMultiplier;
attribute vec4 stagekit_ColorOffset;
attribute vec4 stagekit_Position;
attribute vec2 stagekit_TextureCoord;
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
varying float stagekit_Alphav;
varying vec4 stagekit_ColorMultiplierv;
varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform mat4 stagekit_Matrix;
uniform bool stagekit_HasColorTransform;
uniform vec2 stagekit_TextureSize;
uniform bool hasColorTransform;
void main(void) {
    stagekit_Alphav = stagekit_Alpha;
    stagekit_TextureCoordv = stagekit_TextureCoord;
    if (stagekit_HasColorTransform) {
        stagekit_ColorMultiplierv = stagekit_ColorMultiplier;
        stagekit_ColorOffsetv = stagekit_ColorOffset / 255.0;
    }
    gl_Position = stagekit_Matrix * stagekit_Position;
    stagekit_Alphav = stagekit_Alpha * alpha;
    if (hasColorTransform) {
        stagekit_ColorOffsetv = colorOffset / 255.0;
        stagekit_ColorMultiplierv = colorMultiplier;
    }
}
)GLSL";

    static constexpr const char* fragment = R"GLSL(
varying float stagekit_Alphav;
varying vec4 stagekit_ColorMultiplierv;
varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform bool stagekit_HasColorTransform;
uniform vec2 stagekit_TextureSize;
uniform sampler2D bitmap;
uniform bool hasTransform;
uniform bool hasColorTransform;
vec4 orb_texture2D(sampler2D bitmap, vec2 coord) {
    vec4 color = texture2D(bitmap, coord);
    if (!hasTransform) return color;
    if (color.a == 0.0) return vec4(0.0, 0.0, 0.0, 0.0);
    if (!hasColorTransform) return color * stagekit_Alphav;
    color = vec4(color.rgb / color.a, color.a);
    mat4 colorMultiplier = mat4(0.0);
    colorMultiplier[0][0] = stagekit_ColorMultiplierv.x;
    colorMultiplier[1][1] = stagekit_ColorMultiplierv.y;
    colorMultiplier[2][2] = stagekit_ColorMultiplierv.z;
    colorMultiplier[3][3] = stagekit_ColorMultiplierv.w;
    color = clamp(stagekit_ColorOffsetv + (color * colorMultiplier), 0.0, 1.0);
    if (color.a > 0.0) return vec4(color.rgb * color.a * stagekit_Alphav, color.a * stagekit_Alphav);
    return vec4(0.0, 0.0, 0.0, 0.0);
}
void main(void) {
    gl_FragColor = orb_texture2D(bitmap, stagekit_TextureCoordv);
}
)GLSL";

    static constexpr const char* alphaVertex = R"GLSL(
attribute float stagekit_Alpha;
attribute vec4 stagekit_Position;
attribute vec2 stagekit_TextureCoord;
attribute float alpha;
varying float stagekit_Alphav;
varying vec2 stagekit_TextureCoordv;
uniform mat4 stagekit_Matrix;
uniform bool hasColorTransform;
uniform bool hasTransform;
void main(void) {
    stagekit_TextureCoordv = stagekit_TextureCoord;
    gl_Position = stagekit_Matrix * stagekit_Position;
    stagekit_Alphav = stagekit_Alpha * alpha;
}
)GLSL";

    static constexpr const char* alphaFragment = R"GLSL(
varying float stagekit_Alphav;
varying vec2 stagekit_TextureCoordv;
uniform sampler2D bitmap;
uniform bool hasTransform;
uniform bool hasColorTransform;
void main(void) {
    vec4 color = texture2D(bitmap, stagekit_TextureCoordv);
    if (color.a == 0.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
    } else {
        gl_FragColor = color * stagekit_Alphav;
    }
}
)GLSL";

    static constexpr const char* plainVertex = R"GLSL(
attribute vec4 stagekit_Position;
attribute vec2 stagekit_TextureCoord;
varying vec2 stagekit_TextureCoordv;
uniform mat4 stagekit_Matrix;
uniform bool hasColorTransform;
uniform bool hasTransform;
void main(void) {
    stagekit_TextureCoordv = stagekit_TextureCoord;
    gl_Position = stagekit_Matrix * stagekit_Position;
}
)GLSL";

    static constexpr const char* plainFragment = R"GLSL(
varying vec2 stagekit_TextureCoordv;
uniform float stagekit_ObjectAlpha;
uniform sampler2D bitmap;
uniform bool hasTransform;
uniform bool hasColorTransform;
void main(void) {
    vec4 color = texture2D(bitmap, stagekit_TextureCoordv);
    if (color.a == 0.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
    } else {
        gl_FragColor = color * stagekit_ObjectAlpha;
    }
}
)GLSL";
};

}  // namespace orb::graphics::tile
