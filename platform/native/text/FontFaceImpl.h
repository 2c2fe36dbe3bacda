#pragma once
// Private to native/text: what a FontFace holds. Includes the library headers,
// so only the .cpp files of this folder include it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cairo-ft.h>
#include <cairo.h>
#include <hb.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "native/text/FontFace.h"

namespace native::text {

struct FontFace::Impl {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    FT_Face ft = nullptr;  // owned by `cairo` (released with it)
    cairo_font_face_t* cairo = nullptr;
    hb_font_t* hb = nullptr;
    std::string family, style, full;
    bool bold = false, italic = false;
    FaceMetrics metrics;
    // glyphTop's answers by glyph index, filled as glyphs are asked for
    // (made on the first question; threads that ask the same glyph at once
    // store the same answer).
    std::once_flag topsMade;
    std::unique_ptr<std::atomic<std::int32_t>[]> tops;

    ~Impl();
};

}  // namespace native::text
