#pragma once
// The engine's ready-made text button: a typed button whose label is an
// 80-pixel-wide text sprite, centred, dark grey, in the default engine font
// at size 8, three pixels lower than the plain button's label. Whenever its
// graphic is replaced (loadGraphic, makeGraphic) the label's field takes the
// new graphic's width, so the text stays centred across it.
#include <optional>
#include <string>

#include "orb/text/OrbText.h"
#include "orb/ui/OrbTypedButton.h"

namespace orb::ui {

extern template class OrbTypedButton<text::OrbText>;

class OrbButton : public OrbTypedButton<text::OrbText> {
    ORB_CLASS(OrbButton, OrbTypedButton<text::OrbText>)

    // With a text (an empty one too) the button gets a label; onClick runs
    // once per click.
    void construct(double x = 0, double y = 0, std::optional<std::string> text = std::nullopt,
                   Callback onClick = nullptr);

    // The sprite's sizes from the current frame, then the label's width
    // fitted to the button's.
    void resetHelpers() override;
};

}  // namespace orb::ui
