/*
 * Runs the start-up splash as a chain of callbacks. create saves the global settings it overrides,
 * starts five timers whose delays come from _times, puts the emblem sprite and the name text on
 * the stage and starts the sound. Each timer call draws the next piece through _functions and
 * recolours the text from _colors, both indexed by _curPart. After the fifth piece, two
 * three-second fades start, and only the sprite's fade reports back, through onComplete. restore
 * is shared by onComplete and destroy, and _showing makes whichever of them runs first do the
 * work.
 */
#include "orb/system/OrbSplash.h"

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/OrbSound.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "orb/util/OrbTimer.h"
#include "runtime/Dynamic.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"
#include "stagekit/text/TextField.h"
#include "stagekit/text/TextFormat.h"
#include "stagekit/text/TextFormatAlign.h"

namespace orb::system {

using stagekit::display::Sprite;
using stagekit::display::Stage;
using stagekit::text::TextField;
using stagekit::text::TextFormat;

// Empty until the game object sets it; onComplete then requests no switch.
OrbSplash::StateFactory OrbSplash::nextState;
bool OrbSplash::muted = false;

namespace {
// The stage the game is on, else the application's.
Stage* gameStage() {
    // May still return null, so create falls back to OrbG's size and adds nothing to a stage.
    if (OrbG::game) {
        if (Stage* s = OrbG::game->get_stage()) return s;
    }
    return Stage::current().get();
}
}  // namespace

void OrbSplash::create() {
    // The saved values are put back by restore, which does so only after _showing is set at the
    // end of this block.
    _cachedBgColor = OrbG::cameras->get_bgColor();
    // 0xFF000000 is opaque black with alpha in the top byte; it exceeds the int range, so the cast
    // gives a negative int with the same bits.
    OrbG::cameras->set_bgColor(static_cast<int>(0xFF000000u));
    _cachedTimestep = OrbG::fixedTimestep;
    OrbG::fixedTimestep = false;
    _cachedAutoPause = OrbG::autoPause;
    OrbG::autoPause = false;
    if (OrbG::keys) OrbG::keys->enabled = false;
    _showing = true;

    // The three vectors are parallel: entry i holds the delay in seconds, the text colour and the
    // drawer of piece i. Each colour matches the fill used by its drawer.
    _times = std::make_shared<std::vector<double>>(std::vector<double>{0.041, 0.184, 0.334, 0.495, 0.636});
    _colors = std::make_shared<std::vector<int>>(
        std::vector<int>{0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB});
    _functions = std::make_shared<std::vector<runtime::Func<void()>>>(
        std::vector<runtime::Func<void()>>{{this, &OrbSplash::drawGreen},
                                           {this, &OrbSplash::drawYellow},
                                           {this, &OrbSplash::drawRed},
                                           {this, &OrbSplash::drawBlue},
                                           {this, &OrbSplash::drawLightBlue}});

    // The timers hold the splash weakly: a splash that is gone is not called.
    const std::weak_ptr<OrbSplash> weak = self<OrbSplash>();
    // All five timers start now, so each delay counts from create, not from the previous piece. A
    // callback ignores which timer fired and takes the next _curPart, and the delays ascend, so
    // the pieces appear in list order.
    for (double delay : *_times) {
        util::OrbTimer::make()->start(delay, [weak](std::shared_ptr<util::OrbTimer> timer) {
            if (auto splash = weak.lock()) splash->timerCallback(std::move(timer));
        });
    }

    Stage* stage = gameStage();
    const int width = stage ? stage->get_stageWidth() : OrbG::width;
    const int height = stage ? stage->get_stageHeight() : OrbG::height;

    _sprite = std::make_shared<Sprite>();
    if (stage) stage->addChild(_sprite);
    // drawPiece draws every piece into these graphics, so the pieces pile up on one sprite.
    _gfx = _sprite->get_graphics();

    _text = TextField::create();
    _text->set_selectable(false);
    _text->set_embedFonts(true);
    _text->set_defaultTextFormat(TextFormat::create(OrbAssets::FONT_DEFAULT, 16, 0xFFFFFF, std::nullopt,
                                                    std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                    stagekit::text::TextFormatAlign::CENTER));
    _text->set_text(NAME);
    if (stage) stage->addChild(_text);

    // Lays out sprite and text once before any piece is drawn; later resizes come through the
    // state's own onResize calls.
    onResize(width, height);

    if (!muted) {
        // Without the asset (no library has it) the splash stays silent.
        if (auto sound = OrbG::sound->load(OrbAssets::getSound(SOUND))) sound->play();
    }
}

void OrbSplash::timerCallback(std::shared_ptr<util::OrbTimer>) {
    // After destroy the vectors are null and a timer that still fires does nothing; past the fifth
    // piece it also returns.
    if (!_functions || !_colors || _curPart >= static_cast<int>(_functions->size())) return;
    const auto part = static_cast<std::size_t>(_curPart);
    (*_functions)[part]();
    _text->set_textColor((*_colors)[part]);
    _text->set_text(NAME);
    ++_curPart;
    // Both fades last 3 seconds with the same ease, so the text fades out together with the
    // sprite.
    if (_curPart == 5) {
        const std::weak_ptr<OrbSplash> weak = self<OrbSplash>();
        tweens::OrbTween::tween(
            runtime::Dynamic(std::static_pointer_cast<runtime::Object>(_sprite)),
            runtime::Dynamic::record({{"alpha", 0}}), 3,
            tweens::OrbTweenOptions::of({.onComplete =
                                             [weak](std::shared_ptr<tweens::OrbTween> tween) {
                                                 if (auto splash = weak.lock())
                                                     splash->onComplete(std::move(tween));
                                             },
                                         .ease = &tweens::OrbEase::quadOut}));
        tweens::OrbTween::tween(runtime::Dynamic(std::static_pointer_cast<runtime::Object>(_text)),
                                runtime::Dynamic::record({{"alpha", 0}}), 3,
                                tweens::OrbTweenOptions::of({.ease = &tweens::OrbEase::quadOut}));
    }
}

// Points are relative to the sprite's origin, the emblem's centre. The first point starts the
// outline and the rest extend it; every caller repeats its first point last.
void OrbSplash::drawPiece(int color, std::initializer_list<std::pair<double, double>> points) {
    if (!_gfx) return;
    _gfx->beginFill(static_cast<std::uint32_t>(color), 1);
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            _gfx->moveTo(x, y);
        else
            _gfx->lineTo(x, y);
        first = false;
    }
    _gfx->endFill();
}

// A diamond reaching 37 units from the centre in each direction. Each other piece fills one corner
// of the 100-unit square between the square's edge and this diamond, e.g. yellow runs from
// (-50,-50) to (-25,-50) to the diamond's top (0,-37).
void OrbSplash::drawGreen() {
    drawPiece(0x00B922,
              {{0, -37}, {1, -37}, {37, 0}, {37, 1}, {1, 37}, {0, 37}, {-37, 1}, {-37, 0}, {0, -37}});
}

void OrbSplash::drawYellow() {
    drawPiece(0xFFC132, {{-50, -50}, {-25, -50}, {0, -37}, {-37, 0}, {-50, -25}, {-50, -50}});
}

void OrbSplash::drawRed() {
    drawPiece(0xF5274E, {{50, -50}, {25, -50}, {1, -37}, {37, 0}, {50, -25}, {50, -50}});
}

void OrbSplash::drawBlue() {
    drawPiece(0x3641FF, {{-50, 50}, {-25, 50}, {0, 37}, {-37, 1}, {-50, 25}, {-50, 50}});
}

void OrbSplash::drawLightBlue() {
    drawPiece(0x04CDFB, {{50, 50}, {25, 50}, {1, 37}, {37, 1}, {50, 25}, {50, 50}});
}

void OrbSplash::onResize(int width, int height) {
    OrbState::onResize(width, height);
    if (!_sprite || !_text) return;
    const double sx = OrbG::game ? OrbG::game->get_scaleX() : 1;
    const double sy = OrbG::game ? OrbG::game->get_scaleY() : 1;
    _sprite->set_x(width * 0.5);
    // The emblem sits 20 scaled units above the middle, and the text top 80 scaled units below the
    // emblem's centre.
    _sprite->set_y(height * 0.5 - 20 * sy);
    // A zero scale (a collapsed window) would make the width infinite.
    _text->set_width(sx != 0 ? width / sx : width);
    _text->set_x(0);
    _text->set_y(_sprite->get_y() + 80 * sy);
    _text->set_scaleX(sx);
    // The sprite copies the scale the text field actually holds, so both keep one factor.
    _sprite->set_scaleX(_text->get_scaleX());
    _text->set_scaleY(sy);
    _sprite->set_scaleY(_text->get_scaleY());
}

void OrbSplash::restore() {
    if (!_showing) return;
    _showing = false;
    OrbG::cameras->set_bgColor(_cachedBgColor);
    OrbG::fixedTimestep = _cachedTimestep;
    OrbG::autoPause = _cachedAutoPause;
    if (OrbG::keys) OrbG::keys->enabled = true;
    for (const auto& object : {std::static_pointer_cast<stagekit::display::DisplayObject>(_sprite),
                               std::static_pointer_cast<stagekit::display::DisplayObject>(_text)}) {
        if (!object) continue;
        // A display object never added to a stage has no parent and is skipped.
        if (auto* parent = object->get_parent()) parent->removeChild(object.get());
    }
}

void OrbSplash::onComplete(std::shared_ptr<tweens::OrbTween>) {
    restore();
    // restore runs first, so the next state starts with the settings the splash found.
    if (nextState) OrbG::switchState(nextState());
    // This flag is set even when no switch was requested.
    if (OrbG::game) OrbG::game->_gameJustStarted = true;
}

// restore comes before the references are dropped, because it needs _sprite and _text to take them
// off the stage.
void OrbSplash::destroy() {
    restore();
    _sprite = nullptr;
    _gfx = nullptr;
    _text = nullptr;
    _times = nullptr;
    _colors = nullptr;
    _functions = nullptr;
    OrbState::destroy();
}

RUNTIME_REGISTRATION(orb_system_OrbSplash) {
    // Only _curPart is exposed to the runtime type, as a field.
    runtime::Type::define<OrbSplash>("orb.system.OrbSplash").field("_curPart", &OrbSplash::_curPart);
}

}  // namespace orb::system
