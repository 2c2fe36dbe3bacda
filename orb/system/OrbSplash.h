#pragma once
// The engine's start-up splash: a state shown before the game's first real
// state unless the game object was told to skip it. Over a black background
// it draws the engine's five-part emblem piece by piece, shows the engine's
// name below it in the colour of the newest piece, plays the start-up sound,
// fades emblem and name out over three seconds and then asks for the state
// in nextState.
//
// The emblem and the name are display objects added straight to the stage,
// above the game, and scaled with the game's display scale. While the splash
// runs, the cameras' background is opaque black, the fixed time step and
// auto-pause are off and the keyboard is disabled; all of it comes back when
// the fade ends, or when the splash is destroyed before that.
#include <memory>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/OrbState.h"
#include "runtime/Func.h"

namespace stagekit::display {
class Graphics;
class Sprite;
}  // namespace stagekit::display
namespace stagekit::text {
class TextField;
}
namespace orb::tweens {
class OrbTween;
}
namespace orb::util {
class OrbTimer;
}

namespace orb::system {

class OrbSplash : public OrbState {
    ORB_CLASS(OrbSplash, OrbState)

    using StateFactory = runtime::Func<std::shared_ptr<OrbState>()>;

    // The engine's name as the splash shows it.
    static constexpr const char* NAME = "Orb";
    // The sound asset played at the start (the default extension is added).
    static constexpr const char* SOUND = "orb/sounds/orb";

    void create() override;
    void onResize(int width, int height) override;
    // Drops the splash's references. A splash whose fade has not ended also
    // takes its display objects off the stage and puts back the settings it
    // changed, so leaving it early leaves nothing behind.
    void destroy() override;

    // One of the five timers ran out: the next piece is drawn.
    void timerCallback(std::shared_ptr<util::OrbTimer> timer);
    void drawGreen();
    void drawYellow();
    void drawRed();
    void drawBlue();
    void drawLightBlue();
    // The emblem's fade has ended: settings back, display objects off the
    // stage, and the switch to nextState requested.
    void onComplete(std::shared_ptr<tweens::OrbTween> tween);

    // The state made when the splash ends; the game object sets it.
    static StateFactory nextState;
    // No start-up sound when true.
    static bool muted;

    std::shared_ptr<stagekit::display::Sprite> _sprite;
    std::shared_ptr<stagekit::display::Graphics> _gfx;
    std::shared_ptr<stagekit::text::TextField> _text;
    std::shared_ptr<std::vector<double>> _times;
    std::shared_ptr<std::vector<int>> _colors;
    std::shared_ptr<std::vector<runtime::Func<void()>>> _functions;
    int _curPart = 0;
    int _cachedBgColor = 0;
    bool _cachedTimestep = false;
    bool _cachedAutoPause = false;

private:
    // One piece: a filled outline of points in the emblem's coordinates.
    void drawPiece(int color, std::initializer_list<std::pair<double, double>> points);
    // Puts back the settings create changed and takes the display objects
    // off the stage; the second call does nothing.
    void restore();

    // create changed the settings and they are not back yet.
    bool _showing = false;
};

}  // namespace orb::system
