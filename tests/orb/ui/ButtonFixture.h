#pragma once
// A game on a headless stage (640 x 360, one camera) with the engine's button
// image in the asset library "default". The test runs the steps itself: each
// tick() ages the input managers at the next ticks and then updates the
// buttons it was given, as the state's group would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../input/InputFixture.h"
#include "hostkit/utils/Assets.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/ui/OrbButtonEvent.h"
#include "stagekit/events/TouchEvent.h"
#include "stagekit/utils/Assets.h"
#include "tests/support/ScratchDir.h"

namespace button_test {

// The asset library "default" holding the engine's button image alone, for
// as long as this lives.
class ButtonImageLibrary {
public:
    ButtonImageLibrary() {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "default.json")
            << R"({"assets": [{"id": "orb/images/ui/button.png", "path": "orb/images/ui/button.png",)"
            << R"( "type": "IMAGE", "className": "__ASSET__orb_images_ui_button_png"}]})";
        hostkit::utils::Assets::libraryPaths["default"] = (dir / "default.json").string();
        hostkit::utils::Assets::loadLibrary("default");
    }
    ~ButtonImageLibrary() {
        if (orb::OrbG::bitmap) orb::OrbG::bitmap->reset();
        stagekit::utils::Assets::cache.clear();
        hostkit::utils::Assets::unloadLibrary("default");
        hostkit::utils::Assets::libraryPaths.clear();
        std::filesystem::remove_all(dir);
    }
    ButtonImageLibrary(const ButtonImageLibrary&) = delete;
    ButtonImageLibrary& operator=(const ButtonImageLibrary&) = delete;

private:
    std::filesystem::path dir = orbtest::scratchDir("orb-button");
};

class ButtonGame : public input_test::InputGame {
protected:
    void SetUp() override {
        library = std::make_unique<ButtonImageLibrary>();
        InputGame::SetUp();
    }
    void TearDown() override {
        InputGame::TearDown();
        library.reset();
    }

    // Records each event of the button under its name ("up", "down", ...).
    template <class B>
    void listen(const std::shared_ptr<B>& button, const std::string& prefix = "") {
        button->onUp->callback = [this, prefix] { log.push_back(prefix + "up"); };
        button->onDown->callback = [this, prefix] { log.push_back(prefix + "down"); };
        button->onOver->callback = [this, prefix] { log.push_back(prefix + "over"); };
        button->onOut->callback = [this, prefix] { log.push_back(prefix + "out"); };
    }

    // One game step: the inputs at the next ticks, then each live button.
    template <class... B>
    void tick(const std::shared_ptr<B>&... buttons) {
        ticks += 17;
        step(ticks);
        (update(buttons), ...);
        orb::OrbG::swipes.clear();
    }
    template <class B>
    static void update(const std::shared_ptr<B>& button) {
        if (button && button->exists && button->active) button->update(1.0 / 60);
    }

    // Mouse buttons: 0 left, 1 middle, 2 right, at the pointer's position.
    void press(int button = 0) { stage->dispatchMouseDown(stage->pointerX(), stage->pointerY(), button); }
    void release(int button = 0) { stage->dispatchMouseUp(stage->pointerX(), stage->pointerY(), button); }
    void touchBegin(int id, double x, double y) {
        stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_BEGIN, id, x, y, false, 1);
    }
    void touchEnd(int id, double x, double y) {
        stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_END, id, x, y, false, 0);
    }

    // The events so far, then forgotten.
    std::vector<std::string> take() {
        auto out = log;
        log.clear();
        return out;
    }

    std::vector<std::string> log;
    int ticks = 0;
    std::unique_ptr<ButtonImageLibrary> library;
};

using Log = std::vector<std::string>;

}  // namespace button_test
