#pragma once
// The sources of the standard textured program: a bitmap under the draw's
// alpha and colour transform, through the standard inputs
//   attributes stagekit_Position, stagekit_TextureCoord, stagekit_Alpha,
//   stagekit_ColorMultiplier, stagekit_ColorOffset (offsets in -255..255);
//   uniforms stagekit_Matrix, stagekit_HasColorTransform,
//   stagekit_TextureSize; sampler bitmap.
// The GL renderer draws bitmaps and cached content with it, and the display
// layer's graphics shader starts from it; this is the one place these
// declarations are written.
namespace native::gl {

const char* standardVertexSource();
const char* standardFragmentSource();

}  // namespace native::gl
