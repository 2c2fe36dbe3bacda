#pragma once
// The format of a stretch of a text sprite's characters: a colour, bold and
// italic (a display-layer text format with nothing else set, so applying it
// changes only what it sets) and the colour of that stretch's border copies.
#include <memory>
#include <optional>

#include "orb/OrbClass.h"
#include "runtime/Object.h"

namespace stagekit::text {
class TextFormat;
}

namespace orb::text {

class OrbTextFormat : public runtime::Object {
    ORB_CLASS(OrbTextFormat, void)

    // An absent colour, bold or italic stays unset in format; an absent
    // border colour is 0 (black).
    void construct(std::optional<int> fontColor = std::nullopt, std::optional<bool> bold = std::nullopt,
                   std::optional<bool> italic = std::nullopt, std::optional<int> borderColor = std::nullopt);

    // 0xAARRGGBB; the border copies use its low 24 bits.
    int borderColor = 0;
    std::shared_ptr<stagekit::text::TextFormat> format;
};

}  // namespace orb::text
