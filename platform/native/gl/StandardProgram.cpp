/*
 * Holds the GLSL text of the standard textured program and hands it out through two accessors that
 * return static strings, valid for the whole run. The vertex stage passes per-vertex alpha,
 * texture coordinates and colour transform on to the fragment stage, which samples the bitmap and
 * applies them.
 */
#include "native/gl/StandardProgram.h"

namespace native::gl {

namespace {

// Without a colour transform the varyings get identity values (multiplier 1, offset 0). Offsets
// are divided by 255 to turn −255..255 units into 0..1 colour.
const char* const kVertex = R"GLSL(
attribute float stagekit_Alpha;
attribute vec4 stagekit_ColorMultiplier;
attribute vec4 stagekit_ColorOffset;
attribute vec4 stagekit_Position;
attribute vec2 stagekit_TextureCoord;
varying float stagekit_Alphav;
varying vec4 stagekit_ColorMultiplierv;
varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform mat4 stagekit_Matrix;
uniform bool stagekit_HasColorTransform;
uniform vec2 stagekit_TextureSize;
void main(void) {
    stagekit_Alphav = stagekit_Alpha;
    stagekit_TextureCoordv = stagekit_TextureCoord;
    if (stagekit_HasColorTransform) {
        stagekit_ColorMultiplierv = stagekit_ColorMultiplier;
        stagekit_ColorOffsetv = stagekit_ColorOffset / 255.0;
    } else {
        stagekit_ColorMultiplierv = vec4(1.0);
        stagekit_ColorOffsetv = vec4(0.0);
    }
    gl_Position = stagekit_Matrix * stagekit_Position;
}
)GLSL";

// Texels are premultiplied. A colour transform therefore unpremultiplies (rgb / a), applies offset
// + colour × multiplier clamped to 0..1, and premultiplies again with the draw alpha. A zero-alpha
// texel or result gives transparent black, so there is no division by zero. Example: texel (0.25,
// 0, 0, 0.5) with red multiplier 2 gives straight red 0.5, then 1.0, and outputs (0.5·alpha, 0, 0,
// 0.5·alpha).
const char* const kFragment = R"GLSL(
varying float stagekit_Alphav;
varying vec4 stagekit_ColorMultiplierv;
varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform bool stagekit_HasColorTransform;
uniform vec2 stagekit_TextureSize;
uniform sampler2D bitmap;
void main(void) {
    vec4 color = texture2D(bitmap, stagekit_TextureCoordv);
    if (color.a == 0.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
    } else if (stagekit_HasColorTransform) {
        color = vec4(color.rgb / color.a, color.a);
        color = clamp(stagekit_ColorOffsetv + color * stagekit_ColorMultiplierv, 0.0, 1.0);
        if (color.a > 0.0) {
            gl_FragColor = vec4(color.rgb * color.a * stagekit_Alphav, color.a * stagekit_Alphav);
        } else {
            gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
        }
    } else {
        gl_FragColor = color * stagekit_Alphav;
    }
}
)GLSL";

}  // namespace

const char* standardVertexSource() { return kVertex; }
const char* standardFragmentSource() { return kFragment; }

}  // namespace native::gl
