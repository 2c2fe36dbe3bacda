#pragma once
// Menu screens over a host state: clicks on a screen's sprites, a wait for
// the opening delay and the unblocking step, the restart request and the
// screen's labels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MenuFixture.h"
#include "game/menus/AbstractMenuState.h"
#include "game/play/PlayState.h"
#include "orb/OrbClass.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/OrbSubState.h"
#include "orb/text/OrbText.h"

class ScreenFixture : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        game::PlayState::firstPlay = false;
    }
    // Steps until the screen takes clicks and confirms.
    void waitUntilFree(const game::menu::AbstractMenuState& screen) {
        while (screen.delay > 0 || screen.buttonBlocked || screen.pointerBlocked) step();
    }
    // A click in the middle of the object.
    void clickOn(const orb::OrbObject& o) {
        auto& obj = const_cast<orb::OrbObject&>(o);
        click(obj.x + obj.get_width() * 0.5, obj.y + obj.get_height() * 0.5);
    }
    // Whether the game's next state is a new play state (the switch is made
    // at the start of the next step of the loop).
    bool restartRequested() const {
        return std::dynamic_pointer_cast<game::PlayState>(gameObject->_requestedState) != nullptr;
    }
    // The labels of a screen in the order they were added.
    std::vector<std::shared_ptr<orb::text::OrbText>> labels(const orb::OrbState& screen) const {
        std::vector<std::shared_ptr<orb::text::OrbText>> out;
        for (const auto& m : screen.members)
            if (auto t = std::dynamic_pointer_cast<orb::text::OrbText>(m)) out.push_back(t);
        return out;
    }
};
