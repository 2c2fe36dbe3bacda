#pragma once
// The engine's root display object and its frame loop. Added to the stage,
// it configures the stage, resets the game and creates the first state; then
// every "enterFrame" measures the frame's time, runs zero or more fixed update
// steps and draws once. Focus and resize events of the stage become engine
// pauses and resizes. State switches and game resets asked for elsewhere are
// carried out here, at the start of the next step. This header only
// declares (code low in orb/ reads the game's fields, such as ticks), while
// OrbGame.cpp ranks at the top of orb/.
#include <memory>
#include <optional>
#include <vector>

#include "orb/OrbClass.h"
#include "runtime/Func.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/events/Event.h"

namespace orb {

class OrbState;

class OrbGame : public stagekit::display::Sprite {
    ORB_CLASS(OrbGame, stagekit::display::Sprite)

    // Makes the state created at every game reset.
    using StateFactory = runtime::Func<std::shared_ptr<OrbState>()>;

    // A width or height of 0 takes the stage's current size; without an
    // initial state the game starts with an empty OrbState.
    void construct(int gameWidth = 0, int gameHeight = 0, StateFactory initialState = nullptr,
                   int updateFramerate = 60, int drawFramerate = 60, bool skipSplash = false,
                   bool startFullscreen = false);
    // The game keeps its stage listeners for its whole life; a game that goes
    // away (tests make several) takes them with it.
    ~OrbGame() override;

    // One-time start-up, on "addedToStage".
    void create(stagekit::events::Event& event);
    // One frame, on the stage's "enterFrame".
    void onEnterFrame(stagekit::events::Event& event);
    void step();
    void update();
    void draw();
    void switchState();
    void updateElapsed();
    void updateInput();
    void gameStart();
    void onFocus(stagekit::events::Event& event);
    void onFocusLost(stagekit::events::Event& event);
    void onResize(stagekit::events::Event& event);
    void resizeGame(int width, int height);

    // Milliseconds since the application started; replaceable.
    runtime::Func<int()> getTimer;

    int focusLostFramerate = 10;
    // Milliseconds since the game was added to the stage (the input clock).
    int ticks = 0;
    bool filtersEnabled = true;
    bool _gameJustStarted = false;
    StateFactory _initialState;
    std::shared_ptr<OrbState> _state;
    int _total = 0;
    int _startTime = 0;
    double _accumulator = 0;
    double _elapsedMS = 0;
    double _stepMS = 0;
    double _stepSeconds = 0;
    double _maxAccumulation = 0;
    bool _lostFocus = false;
    std::optional<stagekit::display::DisplayObject::FilterList> _filters;
    std::shared_ptr<stagekit::display::Sprite> _inputContainer;
    bool _skipSplash = false;
    bool _startFullscreen = false;
    std::shared_ptr<OrbState> _requestedState;
    bool _resetGame = false;

private:
    void resetGame();
    void unlisten();

    std::weak_ptr<stagekit::events::EventDispatcher> _listenedStage;
};

}  // namespace orb
