#pragma once
// A quad shader written the way the engine writes its own: the standard
// inputs plus per-vertex `alpha`, `colorMultiplier` and `colorOffset`
// attributes and the `hasTransform` / `hasColorTransform` switches. Render
// tests and the frame benchmark draw engine-like batches with it. It is the
// one copy of these sources in tests/ and bench/; when the engine's own quad
// shader exists, this header can hand out its sources instead.
#include <string>

namespace testsupport {

inline const std::string& engineQuadVertex() {
    static const std::string s = R"(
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
)";
    return s;
}

inline const std::string& engineQuadFragment() {
    static const std::string s = R"(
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
    mat4 colorMultiplier = mat4(0);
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
)";
    return s;
}

}  // namespace testsupport
