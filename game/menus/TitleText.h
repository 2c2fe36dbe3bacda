#pragma once
// The game's heading text: five text layers showing one text in the game's
// heading font, each in its own colour and shifted by a share of the font size,
// so that the white layer on top shows blue, green and pink edges. The layers
// are members of a sprite group, so moving the heading moves all five.
#include <memory>
#include <string>

#include "orb/OrbClass.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/text/OrbText.h"

namespace game::menu {

class TitleText : public orb::group::OrbTypedSpriteGroup<orb::text::OrbText> {
    ORB_CLASS(TitleText, orb::group::OrbTypedSpriteGroup<orb::text::OrbText>)

    // The heading's group stands at (x, y); size is the font size in pixels.
    void construct(double x, double y, const std::string& text, int size);

    // Shows the new text on all five layers; returns it.
    std::string set_text(const std::string& value);

    // The layers in field order; drawn blue, blue2, green, red, white.
    std::shared_ptr<orb::text::OrbText> white;
    std::shared_ptr<orb::text::OrbText> red;
    std::shared_ptr<orb::text::OrbText> green;
    std::shared_ptr<orb::text::OrbText> blue2;
    std::shared_ptr<orb::text::OrbText> blue;

    // The font every layer uses.
    static constexpr const char* FONT = "assets/fonts/Blippo Black.otf";
};

}  // namespace game::menu
