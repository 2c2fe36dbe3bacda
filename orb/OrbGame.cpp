/*
 * Runs the game. Construction sizes the game and starts the hub. The first time the game is added
 * to the stage, it subscribes to the stage's frame, focus and resize events. Each frame then turns
 * elapsed time into zero or more update steps followed by one draw. Resets and state switches are
 * requests: resetGame picks the next state (the splash once, then the initial state), and the
 * update switches to it at the start of a step. Update and draw walk the hub's inputs, sound,
 * plugins and cameras around the current state in a fixed order, with signals dispatched around
 * each phase.
 */
#include "orb/OrbGame.h"

#include <cmath>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "orb/graphics/tile/OrbDrawBaseItem.h"
#include "orb/system/OrbSplash.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/system/frontEnds/VCRFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "orb/util/OrbArrayUtil.h"
#include "runtime/Construct.h"
#include "stagekit/display/Stage.h"
#include "stagekit/utils/Assets.h"
#include "stagekit/utils/Lib.h"

namespace orb {

using stagekit::display::Stage;
using stagekit::events::Event;
using Listener = stagekit::events::EventDispatcher::Listener;

namespace {
int libTimer() { return stagekit::utils::Lib::getTimer(); }
}  // namespace

// OrbG::init must come before the two framerate setters, which derive the step and the cap only
// once OrbG::game points here. A zero width or height takes the stage's size when a stage exists.
// The accumulator starts one full step deep, so the first frame runs at least one step.
void OrbGame::construct(int gameWidth, int gameHeight, StateFactory initialState, int updateFramerate,
                        int drawFramerate, bool skipSplash, bool startFullscreen) {
    getTimer = &libTimer;
    _startFullscreen = startFullscreen;
    _inputContainer = std::make_shared<stagekit::display::Sprite>();
    if (auto stage = Stage::current()) {
        if (gameWidth == 0) gameWidth = stage->get_stageWidth();
        if (gameHeight == 0) gameHeight = stage->get_stageHeight();
    }
    OrbG::init(this, gameWidth, gameHeight);
    OrbG::set_updateFramerate(updateFramerate);
    OrbG::set_drawFramerate(drawFramerate);
    _accumulator = _stepMS;
    _skipSplash = skipSplash;
    _initialState = initialState ? std::move(initialState) : StateFactory([] { return OrbState::make(); });
    addEventListener(Event::ADDED_TO_STAGE, Listener(this, &OrbGame::create));
}

OrbGame::~OrbGame() { unlisten(); }

// Does nothing when no stage was subscribed or that stage is gone, so a second call does nothing.
void OrbGame::unlisten() {
    auto stage = _listenedStage.lock();
    if (!stage) return;
    stage->removeEventListener(Event::DEACTIVATE, Listener(this, &OrbGame::onFocusLost));
    stage->removeEventListener(Event::ACTIVATE, Listener(this, &OrbGame::onFocus));
    stage->removeEventListener(Event::ENTER_FRAME, Listener(this, &OrbGame::onEnterFrame));
    stage->removeEventListener(Event::RESIZE, Listener(this, &OrbGame::onResize));
    _listenedStage.reset();
}

// With no stage, it returns and keeps the added-to-stage listener, so a later addition tries
// again. The first reset and switch run before the frame listener is added, so _state exists
// before any frame. The resize runs after the switch, so the new state hears it. The asset
// listener holds a raw pointer to the bitmap front end, which keep holds alive.
void OrbGame::create(Event&) {
    Stage* stage = get_stage();
    if (!stage) return;
    removeEventListener(Event::ADDED_TO_STAGE, Listener(this, &OrbGame::create));
    _startTime = getTimer();
    _total = getTimer() - _startTime;
    // Only switches to full screen: a window the program opened full screen
    // (the command line can ask for one) stays so.
    if (_startFullscreen) OrbG::set_fullscreen(true);
    stage->set_scaleMode(stagekit::display::StageScaleMode::NO_SCALE);
    stage->set_align(stagekit::display::StageAlign::TOP_LEFT);
    stage->set_frameRate(OrbG::drawFramerate);
    addChild(_inputContainer);
    _listenedStage = stage->weak_from_this();
    stage->addEventListener(Event::DEACTIVATE, Listener(this, &OrbGame::onFocusLost));
    stage->addEventListener(Event::ACTIVATE, Listener(this, &OrbGame::onFocus));
    resetGame();
    switchState();
    stage->addEventListener(Event::ENTER_FRAME, Listener(this, &OrbGame::onEnterFrame));
    stage->addEventListener(Event::RESIZE, Listener(this, &OrbGame::onResize));
    resizeGame(stage->get_stageWidth(), stage->get_stageHeight());
    // Changed asset libraries reload the pixels of the cached graphics.
    stagekit::utils::Assets::addEventListener(
        "change", Listener(OrbG::bitmap.get(), &system::frontEnds::BitmapFrontEnd::onAssetsReloadEvent));
}

// There are three cases. With the splash skipped and none pending, the initial state is requested
// and marked as just started. When OrbSplash::nextState is set, the initial state is requested
// without the mark. Otherwise the splash is requested, and _skipSplash is set so that later resets
// go straight to the initial state.
void OrbGame::resetGame() {
    OrbG::signals->preGameReset->dispatch();
    if (_skipSplash || system::OrbSplash::nextState) {
        _requestedState = _initialState();
        if (!system::OrbSplash::nextState) _gameJustStarted = true;
    } else {
        // The splash is shown once; when it ends it requests the initial
        // state and marks the game as just started.
        system::OrbSplash::nextState = _initialState;
        _requestedState = system::OrbSplash::make();
        _skipSplash = true;
    }
    OrbG::reset();
    OrbG::signals->postGameReset->dispatch();
}

// Time is measured before any early return, so frames spent paused or unfocused are not added to a
// later step. An unfocused game under autoPause neither steps nor draws. A paused VCR lets through
// one frame per step request, as well as frames while a state switch is pending.
void OrbGame::onEnterFrame(Event&) {
    ticks = getTimer() - _startTime;
    _elapsedMS = static_cast<double>(ticks - _total);
    _total = ticks;
    if (_lostFocus && OrbG::autoPause) return;
    if (OrbG::vcr->paused) {
        if (OrbG::vcr->stepRequested) {
            OrbG::vcr->stepRequested = false;
        } else if (_state == _requestedState) {
            return;
        }
    }
    if (OrbG::fixedTimestep) {
        _accumulator += _elapsedMS;
        // The cap bounds catch-up. With a 16.667 ms step and a 32.333 ms cap, an accumulator of 10
        // plus a 30 ms frame is cut to 32.333, runs one step and keeps 15.666.
        if (_accumulator > _maxAccumulation) _accumulator = _maxAccumulation;
        while (_accumulator >= _stepMS) {
            step();
            _accumulator -= _stepMS;
        }
    } else {
        step();
    }
    draw();
}

void OrbGame::step() {
    // A reset requested during the last step is carried out first, and update then switches to the
    // state it requested within the same step.
    if (_resetGame) {
        resetGame();
        _resetGame = false;
    }
    update();
}

void OrbGame::update() {
    // An inactive or dead state also holds back a pending switch, since this check comes first.
    if (!_state->active || !_state->exists) return;
    if (_state != _requestedState) switchState();
    updateElapsed();
    OrbG::signals->preUpdate->dispatch();
    updateInput();
    OrbG::sound->update(OrbG::elapsed);
    auto& plugins = OrbG::plugins->list;
    // The size is read on each pass and each entry is copied, so an entry added meanwhile is
    // updated this step, and one that is removed stays alive while it runs.
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        auto p = plugins[i];
        if (p->exists && p->active) p->update(OrbG::elapsed);
    }
    _state->tryUpdate(OrbG::elapsed);
    auto& cams = OrbG::cameras->list;
    for (std::size_t i = 0; i < cams.size(); ++i) {
        auto c = cams[i];
        if (c && c->exists && c->active) c->update(OrbG::elapsed);
    }
    OrbG::signals->postUpdate->dispatch();
    util::OrbArrayUtil::clearArray(OrbG::swipes, false);
    set_filters(filtersEnabled ? _filters : std::nullopt);
}

// Fixed steps always advance by the scaled step length. Variable steps scale the frame time and
// cap it at maxElapsed, also scaled: a 250 ms frame at timeScale 2 gives 0.5 s, cut to 0.2 s.
void OrbGame::updateElapsed() {
    if (OrbG::fixedTimestep) {
        OrbG::elapsed = OrbG::timeScale * _stepSeconds;
    } else {
        OrbG::elapsed = (_elapsedMS / 1000) * OrbG::timeScale;
        if (OrbG::elapsed > OrbG::maxElapsed * OrbG::timeScale)
            OrbG::elapsed = OrbG::maxElapsed * OrbG::timeScale;
    }
}

void OrbGame::updateInput() {
    auto& list = OrbG::inputs->list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto m = list[i];
        m->update();
    }
}

// Cameras are prepared in one pass. Plugins and then the state draw, every camera renders, and a
// last pass adds each camera's effects and closes its frame. A hidden or dead camera is skipped in
// every pass.
void OrbGame::draw() {
    if (!_state->visible || !_state->exists) return;
    OrbG::signals->preDraw->dispatch();
    // Only the tile target's batches count draw calls.
    graphics::tile::OrbDrawBaseItem::drawCalls = 0;
    auto& cams = OrbG::cameras->list;
    auto drawn = [](const std::shared_ptr<OrbCamera>& c) { return c && c->exists && c->visible; };
    for (std::size_t i = 0; i < cams.size(); ++i) {
        auto c = cams[i];
        if (!drawn(c)) continue;
        // Each of the two is empty under the other method: the blit surfaces
        // take the view's size, the tile batches of the last frame go back
        // to the free lists. The target then lays the background.
        c->checkResize();
        c->clearDrawStack();
        c->renderTarget->beginFrame();
    }
    auto& plugins = OrbG::plugins->list;
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        auto p = plugins[i];
        if (p->exists && p->visible) p->draw();
    }
    _state->draw();
    for (std::size_t i = 0; i < cams.size(); ++i) {
        auto c = cams[i];
        if (drawn(c)) c->render();
    }
    for (std::size_t i = 0; i < cams.size(); ++i) {
        auto c = cams[i];
        if (!drawn(c)) continue;
        c->drawFX();
        c->renderTarget->endFrame();
    }
    OrbG::signals->postDraw->dispatch();
}

// The cameras, inputs and sound are reset first, then the old state is destroyed before the bitmap
// cache is cleared. The new state is announced before its create runs. The game-start signals wrap
// that create only when a start was marked.
void OrbGame::switchState() {
    OrbG::cameras->reset();
    OrbG::inputs->onStateSwitch();
    OrbG::sound->destroy();
    OrbG::signals->preStateSwitch->dispatch();
    if (_state) _state->destroy();
    OrbG::bitmap->clearCache();
    _state = _requestedState;
    if (_gameJustStarted) OrbG::signals->preGameStart->dispatch();
    OrbG::signals->preStateCreate->dispatch(_state);
    _state->create();
    if (_gameJustStarted) gameStart();
    OrbG::signals->postStateSwitch->dispatch();
}

void OrbGame::gameStart() {
    OrbG::signals->postGameStart->dispatch();
    _gameJustStarted = false;
}

// The signal and the state always hear of the lost focus. The lower frame rate and the sound and
// input notices come only under autoPause, and onFocus undoes them the same way.
void OrbGame::onFocusLost(Event&) {
    _lostFocus = true;
    OrbG::signals->focusLost->dispatch();
    if (_state) _state->onFocusLost();
    if (OrbG::autoPause) {
        if (auto stage = get_stage()) stage->set_frameRate(focusLostFramerate);
        OrbG::sound->onFocusLost();
        auto& list = OrbG::inputs->list;
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->onFocusLost();
    }
}

void OrbGame::onFocus(Event&) {
    _lostFocus = false;
    OrbG::signals->focusGained->dispatch();
    if (_state) _state->onFocus();
    if (OrbG::autoPause) {
        if (auto stage = get_stage()) stage->set_frameRate(OrbG::drawFramerate);
        OrbG::sound->onFocus();
        auto& list = OrbG::inputs->list;
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->onFocus();
    }
}

void OrbGame::onResize(Event&) {
    Stage* stage = get_stage();
    if (!stage) return;
    const int w = stage->get_stageWidth();
    const int h = stage->get_stageHeight();
    // Graphics dumped after their upload are made again for the new context.
    if (OrbG::bitmap) OrbG::bitmap->onContext();
    resizeGame(w, h);
}

// The scale mode measures first, then the state, the cameras and the signal hear the new size.
void OrbGame::resizeGame(int width, int height) {
    OrbG::scaleMode->onMeasure(width, height);
    if (_state) _state->onResize(width, height);
    OrbG::cameras->resize();
    OrbG::signals->gameResized->dispatch(width, height);
}

}  // namespace orb
