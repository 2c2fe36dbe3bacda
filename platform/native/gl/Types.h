#pragma once
// Plain value types of the GL back end. Nothing here needs GL headers: the
// display layer fills these and hands them to native::gl::Renderer.
#include <cstddef>
#include <cstdint>

namespace native::gl {

// An affine 2D transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // This transform followed by `then` (then ∘ this).
    Affine concat(const Affine& then) const {
        return {a * then.a + b * then.c,
                a * then.b + b * then.d,
                c * then.a + d * then.c,
                c * then.b + d * then.d,
                tx * then.a + ty * then.c + then.tx,
                tx * then.b + ty * then.d + then.ty};
    }
    double mapX(double x, double y) const { return a * x + c * y + tx; }
    double mapY(double x, double y) const { return b * x + d * y + ty; }
    // Only scale and translation (no rotation or skew).
    bool axisAligned() const { return b == 0 && c == 0; }
};

// Multipliers and offsets; offsets in −255..255 units.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    // This transform applied first, then `outer` (the parent's).
    ColorTransform concat(const ColorTransform& outer) const {
        ColorTransform r;
        r.redMultiplier = redMultiplier * outer.redMultiplier;
        r.greenMultiplier = greenMultiplier * outer.greenMultiplier;
        r.blueMultiplier = blueMultiplier * outer.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * outer.alphaMultiplier;
        r.redOffset = redOffset * outer.redMultiplier + outer.redOffset;
        r.greenOffset = greenOffset * outer.greenMultiplier + outer.greenOffset;
        r.blueOffset = blueOffset * outer.blueMultiplier + outer.blueOffset;
        r.alphaOffset = alphaOffset * outer.alphaMultiplier + outer.alphaOffset;
        return r;
    }
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
};

// Blend modes on premultiplied colour. Normal is source-over.
enum class Blend { Normal, Add, Multiply, Screen, Subtract, Erase, Alpha, Darken, Lighten };

enum class Filter { Nearest, Linear };
enum class Wrap { Clamp, Repeat };

// A bitmap's pixels as the renderer samples them: premultiplied ARGB32 words
// in native byte order (cairo's layout), rows `stride` bytes apart.
//
// `id` names the bitmap for the whole run (never reused); `version` is its
// change counter: the texture is uploaded on first use and again whenever the
// version differs from the one uploaded.
struct TextureSource {
    std::uint64_t id = 0;
    std::uint64_t version = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    const std::uint32_t* pixels = nullptr;

    bool valid() const {
        return id != 0 && width > 0 && height > 0 && pixels != nullptr && stride >= width * 4;
    }
};

// Everything that varies between display objects for one draw.
struct DrawState {
    Affine world;          // canvas (object) space → stage pixels
    double alpha = 1;      // concatenated alpha
    ColorTransform color;  // concatenated colour transform
    Blend blend = Blend::Normal;
};

}  // namespace native::gl
