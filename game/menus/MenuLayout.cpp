/*
 * Layout helpers the menu screens share. Each one places an object from OrbG's logical screen size
 * or from another object's position and size, so the object's image or text must be set before it
 * is placed.
 */
#include "game/menus/MenuLayout.h"

#include "game/menus/TitleText.h"
#include "game/play/PlayState.h"
#include "orb/OrbG.h"

namespace game::menu::layout {

using orb::OrbG;

std::shared_ptr<orb::text::OrbText> label(const std::string& text, int size, bool sizeAtConstruction) {
    auto t = sizeAtConstruction ? orb::text::OrbText::make(0, 0, -1, text, size)
                                : orb::text::OrbText::make(0, 0, -1, text);
    // The black colour constant is cast to the int the format takes.
    t->setFormat(std::string(TitleText::FONT), size, static_cast<int>(0xFF000000u));
    return t;
}

std::shared_ptr<orb::OrbSprite> image(const std::string& assetId) {
    return orb::OrbSprite::make(0, 0, assetId);
}

void centerOnScreen(orb::OrbObject& object) {
    // Half the free space on each side: on a 1280-wide screen a 400-wide object gets x = 640 - 200
    // = 440.
    object.set_x(OrbG::width * 0.5 - object.get_width() * 0.5);
    object.set_y(OrbG::height * 0.5 - object.get_height() * 0.5);
}

void centerOnButton(orb::OrbObject& label, orb::OrbObject& button) {
    label.set_x(button.x + button.get_width() * 0.5 - label.get_width() * 0.5);
    // The +10 lowers the label from the button's exact centre.
    label.set_y(button.y + button.get_height() * 0.5 - label.get_height() * 0.5 + 10);
}

void topRight(orb::OrbObject& button) {
    button.set_y(40);
    // Reads the button's width, so its image has to be loaded first.
    button.set_x(OrbG::width - button.get_width() - 40);
}

void restartRun() { OrbG::switchState(PlayState::make()); }

}  // namespace game::menu::layout
