#pragma once
// The layout helpers the menu screens share: black labels in the heading font,
// centring on the logical screen and on a button, the sprites built from the
// game's images and the restart into a new run.
#include <memory>
#include <string>

#include "orb/OrbSprite.h"
#include "orb/text/OrbText.h"

namespace game::menu::layout {

// A text sized to its content, black, in the heading font at the size; the
// size is also given to the text's construction when asked.
std::shared_ptr<orb::text::OrbText> label(const std::string& text, int size, bool sizeAtConstruction = false);

// A sprite of one of the game's images at (0, 0).
std::shared_ptr<orb::OrbSprite> image(const std::string& assetId);

// Places the object in the middle of the logical screen.
void centerOnScreen(orb::OrbObject& object);

// Places the label in the middle of the button, 10 pixels below its centre.
void centerOnButton(orb::OrbObject& label, orb::OrbObject& button);

// Places the small button in the top-right corner, 40 pixels from both edges.
void topRight(orb::OrbObject& button);

// Requests the switch to a new play state, which starts a new run.
void restartRun();

}  // namespace game::menu::layout
