/*
 * Implements the camera. construct builds two display nodes: flashSprite, which holds _scrollRect,
 * whose clipping rectangle is the view. It hands _scrollRect to the render target, then sizes,
 * scales and places them. Each update runs follow, scroll bounds, the flash and fade timers, the
 * flashSprite placement and the shake, in that order. The shake adds its offset to the position
 * that was just set, so placing the sprite after it would erase the shake. The size, zoom and
 * scale setters recompute the view margins and the node layout, then report through
 * services.cameraResized.
 */
#include "orb/OrbCamera.h"

#include <cstdint>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbObject.h"
#include "orb/OrbServices.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Construct.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb {

using math::OrbPoint;
using stagekit::display::Sprite;
using stagekit::geom::Rectangle;

// Used in place of a zoom of 0, both by construct and by set_zoom.
double OrbCamera::defaultZoom = 1;

namespace {
// The scale mode's factor from game pixels to window pixels.
double sx() { return OrbG::scaleMode ? OrbG::scaleMode->scale->x : 1; }
double sy() { return OrbG::scaleMode ? OrbG::scaleMode->scale->y : 1; }

// Only a registered services.cameraResized hears of the change; without one nothing happens.
void dispatchResized(OrbCamera& c) {
    if (services.cameraResized) services.cameraResized(c);
}

// Without an installed predicate nothing counts as a sprite, so updateFollow skips the lead.
bool isSprite(const OrbObject& o) { return services.isSprite && services.isSprite(o); }
}  // namespace

// The points and nodes are made before anything reads them: updateFlashSpritePosition returns
// early without _flashOffset, and set_color reads the node the target builds.
void OrbCamera::construct(int x_, int y_, int width_, int height_, double zoom_) {
    targetOffset = OrbPoint::get(0, 0);
    // The default snaps at any framerate: at 30 fps it is 2, which equals 60 / 30, so updateFollow
    // sets scroll straight to _scrollTarget.
    followLerp = OrbG::updateFramerate != 0 ? 60.0 / OrbG::updateFramerate : 1;
    scroll = OrbPoint::get(0, 0);
    flashSprite = std::make_shared<Sprite>();
    followLead = OrbPoint::get(0, 0);
    _flashOffset = OrbPoint::get(0, 0);
    _scrollTarget = OrbPoint::get(0, 0);
    _point = OrbPoint::get(0, 0);
    _scrollRect = std::make_shared<Sprite>();
    renderTarget = OrbRenderTarget::make(*this);
    OrbBasic::construct();

    x = x_;
    updateFlashSpritePosition();
    y = y_;
    updateFlashSpritePosition();
    set_width(width_ > 0 ? width_ : OrbG::width);
    set_height(height_ > 0 ? height_ : OrbG::height);
    flashSprite->addChild(_scrollRect);
    // updateScrollRect does nothing until the node has a rectangle, so this empty one gives it
    // something to resize; the width and height set above did not size it.
    _scrollRect->set_scrollRect(Rectangle(0, 0, 0, 0));
    pixelPerfectRender = renderTarget->drawsPaintedPixels;
    // The target puts its nodes under _scrollRect; set_color below needs the target's picture
    // node, so build must come first.
    renderTarget->build(*_scrollRect);
    set_color(static_cast<int>(0xFFFFFFFFu));
    // initialZoom is fixed here, and the view margins, the flash offset and the clip size are
    // measured against it later.
    initialZoom = zoom_ == 0 ? defaultZoom : zoom_;
    zoom = initialZoom;
    setScale(zoom, zoom);
    updateScrollRect();
    updateFlashOffset();
    updateFlashSpritePosition();
    updateInternalSpritePositions();
    // The main camera's colour, as the camera front end reports it.
    bgColor = OrbG::camera ? OrbG::camera->bgColor : static_cast<int>(0xFF000000u);
}

// _scrollRect is taken off flashSprite and released by the target before the fields are dropped;
// each point field takes the result of OrbDestroyUtil::put.
void OrbCamera::destroy() {
    util::OrbDestroyUtil::removeChild(flashSprite, _scrollRect);
    renderTarget->release(_scrollRect);
    scroll = util::OrbDestroyUtil::put(scroll);
    targetOffset = util::OrbDestroyUtil::put(targetOffset);
    deadzone = util::OrbDestroyUtil::put(deadzone);
    target = nullptr;
    flashSprite = nullptr;
    _scrollRect = nullptr;
    _fxFlashComplete = nullptr;
    _fxFadeComplete = nullptr;
    _fxShakeComplete = nullptr;
    OrbBasic::destroy();
}

void OrbCamera::update(double elapsed) {
    if (target) updateFollow();
    updateScroll();
    updateFlash(elapsed);
    updateFade(elapsed);
    if (flashSprite) {
        // Filters are reapplied every update, and cleared while filtersEnabled is false.
        flashSprite->set_filters(filtersEnabled ? _filters : std::nullopt);
        updateFlashSpritePosition();
    }
    updateShake(elapsed);
}

bool OrbCamera::set_visible(bool value) {
    if (flashSprite) flashSprite->set_visible(value);
    return visible = value;
}

double OrbCamera::set_x(double value) {
    x = value;
    updateFlashSpritePosition();
    return value;
}

double OrbCamera::set_y(double value) {
    y = value;
    updateFlashSpritePosition();
    return value;
}

// Values of 0 or less, and the current width, change nothing. Example: width 640, scaleX 2,
// initialZoom 1 gives a margin of (2 - 1) * 320 / 2 = 160. With scaleX 0 the division is
// meaningless, so the next line zeroes the margin.
int OrbCamera::set_width(int value) {
    if (value > 0 && value != width) {
        width = value;
        viewMarginX = (scaleX - initialZoom) * (width * 0.5) / scaleX;
        if (scaleX == 0) viewMarginX = 0;
        updateFlashOffset();
        updateScrollRect();
        updateInternalSpritePositions();
        dispatchResized(*this);
    }
    return value;
}

int OrbCamera::set_height(int value) {
    if (value > 0 && value != height) {
        height = value;
        viewMarginY = (scaleY - initialZoom) * (height * 0.5) / scaleY;
        if (scaleY == 0) viewMarginY = 0;
        updateFlashOffset();
        updateScrollRect();
        updateInternalSpritePositions();
        dispatchResized(*this);
    }
    return value;
}

// Zoom and scale move together; 0 becomes defaultZoom.
double OrbCamera::set_zoom(double value) {
    zoom = value == 0 ? defaultZoom : value;
    setScale(zoom, zoom);
    return zoom;
}

// Only the RGB bytes become multipliers and the alpha byte is ignored. For example, 0xFF8000 gives
// red 1, green 128/255 ≈ 0.502 and blue 0. Without a picture node only the field changes.
int OrbCamera::set_color(int value) {
    color = value;
    auto* node = renderTarget->pictureNode();
    if (!node) return value;
    auto ct = node->get_colorTransform();
    const auto c = static_cast<std::uint32_t>(value);
    ct.redMultiplier = ((c >> 16) & 0xFF) / 255.0;
    ct.greenMultiplier = ((c >> 8) & 0xFF) / 255.0;
    ct.blueMultiplier = (c & 0xFF) / 255.0;
    node->set_colorTransform(ct);
    return value;
}

void OrbCamera::setScale(double x_, double y_) {
    scaleX = x_;
    scaleY = y_;
    // The total scale converts game pixels to window pixels; for example, zoom 2 under a scale
    // mode of 1.5 gives 3.
    totalScaleX = scaleX * sx();
    totalScaleY = scaleY * sy();
    renderTarget->scaled();
    viewMarginX = width * 0.5 * (scaleX - initialZoom) / scaleX;
    viewMarginY = height * 0.5 * (scaleY - initialZoom) / scaleY;
    updateScrollRect();
    updateInternalSpritePositions();
    dispatchResized(*this);
}

// The flash offset depends on the scale mode's new factors; setScale with the unchanged scale then
// recomputes the totals, the margins and the layout.
void OrbCamera::onResize() {
    updateFlashOffset();
    setScale(scaleX, scaleY);
}

// Half the view in window pixels at the first zoom, for example 640 * 0.5 * 1 * 1 = 320;
// flashSprite sits at the view's centre by this amount.
void OrbCamera::updateFlashOffset() {
    _flashOffset->set_x(width * 0.5 * sx() * initialZoom);
    _flashOffset->set_y(height * 0.5 * sy() * initialZoom);
}

void OrbCamera::updateFlashSpritePosition() {
    if (!flashSprite || !_flashOffset) return;
    flashSprite->set_x(x * sx() + _flashOffset->x);
    flashSprite->set_y(y * sy() + _flashOffset->y);
}

void OrbCamera::updateScrollRect() {
    if (!_scrollRect) return;
    auto rect = _scrollRect->get_scrollRect();
    if (!rect) return;
    rect->x = 0;
    rect->y = 0;
    rect->width = width * initialZoom * sx();
    rect->height = height * initialZoom * sy();
    _scrollRect->set_scrollRect(rect);
    // The clip is shifted back by half its size, so its top-left lands at the camera's position.
    // For example, x 0 puts flashSprite at 320 and _scrollRect at -320.
    _scrollRect->set_x(rect->width * -0.5);
    _scrollRect->set_y(rect->height * -0.5);
}

void OrbCamera::updateInternalSpritePositions() { renderTarget->placeNodes(); }

// The opacity falls by elapsed / duration. For example, opacity 1 with a duration of 0.5 and steps
// of 0.1 reaches 0 in five steps. The callback runs on the step that crosses 0, and the guard
// stops later steps.
void OrbCamera::updateFlash(double elapsed) {
    if (_fxFlashAlpha > 0) {
        _fxFlashAlpha -= elapsed / _fxFlashDuration;
        if (_fxFlashAlpha <= 0 && _fxFlashComplete) _fxFlashComplete();
    }
}

// A duration of 0 means no fade is running; completeFade sets it back to 0. A fade in runs the
// opacity down to 0, a fade out runs it up to 1, and each is clamped at its end.
void OrbCamera::updateFade(double elapsed) {
    if (_fxFadeDuration == 0) return;
    if (_fxFadeIn) {
        _fxFadeAlpha -= elapsed / _fxFadeDuration;
        if (_fxFadeAlpha <= 0) {
            _fxFadeAlpha = 0;
            completeFade();
        }
    } else {
        _fxFadeAlpha += elapsed / _fxFadeDuration;
        if (_fxFadeAlpha >= 1) {
            _fxFadeAlpha = 1;
            completeFade();
        }
    }
}

void OrbCamera::completeFade() {
    _fxFadeDuration = 0;
    if (_fxFadeComplete) _fxFadeComplete();
}

// The duration counts down in elapsed's units, and the callback runs on the step it reaches 0. The
// axes 0x01, 0x10 and 0x11 pick x, y or both; any other value counts down without moving the
// sprite.
void OrbCamera::updateShake(double elapsed) {
    if (_fxShakeDuration <= 0) return;
    _fxShakeDuration -= elapsed;
    if (_fxShakeDuration <= 0) {
        if (_fxShakeComplete) _fxShakeComplete();
        return;
    }
    if (!flashSprite) return;
    if (_fxShakeAxes == 0x01 || _fxShakeAxes == 0x11)
        flashSprite->set_x(flashSprite->get_x() +
                           OrbG::random->float_(-_fxShakeIntensity * width, _fxShakeIntensity * width) *
                               zoom * sx());
    if (_fxShakeAxes == 0x10 || _fxShakeAxes == 0x11)
        flashSprite->set_y(flashSprite->get_y() +
                           OrbG::random->float_(-_fxShakeIntensity * height, _fxShakeIntensity * height) *
                               zoom * sy());
}

// The flash is painted before the fade, so the fade covers it. A colour with an alpha byte of 0
// counts as 255. The opacity passed on is alpha × that byte, for example 0.5 × 128 = 64. NaN and
// non-positive opacities paint nothing.
void OrbCamera::drawFX() {
    auto paint = [this](double alpha, int fxColor) {
        if (!(alpha > 0)) return;
        const auto c = static_cast<std::uint32_t>(fxColor);
        const double a = (c >> 24) == 0 ? 255 : (c >> 24);
        renderTarget->fillEffect(runtime::fromUint(c & 0xFFFFFF), alpha * a);
    };
    paint(_fxFlashAlpha, _fxFlashColor);
    paint(_fxFadeAlpha, _fxFadeColor);
}

void OrbCamera::updateFollow() {
    if (!target || !scroll) return;
    // Without a dead zone the view is centred on the target's midpoint plus the offset, with no
    // lead and no smoothing.
    if (!deadzone) {
        target->getMidpoint(_point);
        _point->set(_point->x + targetOffset->x, _point->y + targetOffset->y);
        scroll->set(_point->x - width * 0.5, _point->y - height * 0.5);
        return;
    }
    const double targetX = target->x + targetOffset->x;
    const double targetY = target->y + targetOffset->y;
    if (style == OrbCameraFollowStyle::SCREEN_BY_SCREEN) {
        // At most one screen per axis and step, measured from the view.
        if (targetX >= scroll->x + width) {
            _scrollTarget->set_x(_scrollTarget->x + width);
        } else if (targetX < scroll->x) {
            _scrollTarget->set_x(_scrollTarget->x - width);
        }
        if (targetY >= scroll->y + height) {
            _scrollTarget->set_y(_scrollTarget->y + height);
        } else if (targetY < scroll->y) {
            _scrollTarget->set_y(_scrollTarget->y - height);
        }
    } else {
        // The target's box stays inside the dead zone placed at _scrollTarget;
        // when the zone is narrower than the box, the far edge wins.
        double edge = targetX - deadzone->x;
        // Example: a dead zone at x 100 and width 200, with a target at 500 that is 32 wide, keeps
        // _scrollTarget.x between 232 and 400.
        if (_scrollTarget->x > edge) _scrollTarget->set_x(edge);
        edge = targetX + target->get_width() - deadzone->x - deadzone->width;
        if (_scrollTarget->x < edge) _scrollTarget->set_x(edge);
        edge = targetY - deadzone->y;
        if (_scrollTarget->y > edge) _scrollTarget->set_y(edge);
        edge = targetY + target->get_height() - deadzone->y - deadzone->height;
        if (_scrollTarget->y < edge) _scrollTarget->set_y(edge);
    }
    if (isSprite(*target)) {
        // Lead: run ahead by the target's own last movement.
        if (!_lastTargetPosition) _lastTargetPosition = OrbPoint::get(target->x, target->y);
        _scrollTarget->set_x(_scrollTarget->x + (target->x - _lastTargetPosition->x) * followLead->x);
        _scrollTarget->set_y(_scrollTarget->y + (target->y - _lastTargetPosition->y) * followLead->y);
        _lastTargetPosition->set(target->x, target->y);
    }
    const double f = OrbG::updateFramerate;
    // Each step moves followLerp * f / 60 of the gap. For example, 0.5 at 60 fps halves the gap;
    // once that fraction reaches 1 the view snaps to the target.
    if (followLerp >= 60 / f) {
        scroll->set(_scrollTarget->x, _scrollTarget->y);
    } else {
        scroll->set(scroll->x + (_scrollTarget->x - scroll->x) * followLerp * f / 60,
                    scroll->y + (_scrollTarget->y - scroll->y) * followLerp * f / 60);
    }
}

void OrbCamera::updateScroll() {
    if (!scroll) return;
    // Each bound is widened by the strip the zoom hides on that side.
    const double hideX = width * (zoom - 1) / (2 * zoom);
    const double hideY = height * (zoom - 1) / (2 * zoom);
    double sx_ = scroll->x;
    if (minScrollX && sx_ < *minScrollX - hideX) sx_ = *minScrollX - hideX;
    if (maxScrollX && sx_ > *maxScrollX + hideX - width) sx_ = *maxScrollX + hideX - width;
    double sy_ = scroll->y;
    if (minScrollY && sy_ < *minScrollY - hideY) sy_ = *minScrollY - hideY;
    if (maxScrollY && sy_ > *maxScrollY + hideY - height) sy_ = *maxScrollY + hideY - height;
    // scroll is written only when a bound moved it.
    if (sx_ != scroll->x || sy_ != scroll->y) scroll->set(sx_, sy_);
}

// Inserting at the input container's index pushes the container up, so the camera is drawn below
// it; without the container the camera is added on top.
void OrbCamera::attachTo(OrbGame* game) {
    if (!game || !flashSprite) return;
    const int index = game->getChildIndex(game->_inputContainer);
    if (index < 0) {
        game->addChild(flashSprite);
    } else {
        game->addChildAt(flashSprite, index);
    }
}

void OrbCamera::detach() {
    if (!flashSprite) return;
    if (auto parent = flashSprite->get_parent()) parent->removeChild(flashSprite.get());
}

namespace {
// A null list maps to a null value and back; each camera is wrapped as an object instance, in
// order.
runtime::Dynamic camerasToDynamic(const OrbCameraListRef& list) {
    if (!list) return nullptr;
    runtime::DynArray out;
    for (const auto& c : *list) out.push_back(runtime::Dynamic::instance(c));
    return runtime::Dynamic(std::move(out));
}

OrbCameraListRef camerasFromDynamic(const runtime::Dynamic& v) {
    if (v.isNull()) return nullptr;
    auto list = std::make_shared<OrbCameraList>();
    for (const auto& e : v.asArray()) list->push_back(e.asObject<OrbCamera>());
    return list;
}
}  // namespace

RUNTIME_REGISTRATION(orb_OrbCamera) {
    // Every entity's camera list, by name: OrbBasic's registration runs just
    // before this one, so the field comes last among OrbBasic's, as declared.
    runtime::Type::define<OrbBasic>("orb.OrbBasic")
        .custom(
            "cameras",
            [](runtime::Object& o) { return camerasToDynamic(static_cast<OrbBasic&>(o).get_cameras()); },
            [](runtime::Object& o, const runtime::Dynamic& v) {
                static_cast<OrbBasic&>(o).set_cameras(camerasFromDynamic(v));
            });
    // Size, zoom and colour go through their setters, so script writes relayout the camera; the
    // other three are plain fields.
    runtime::Type::define<OrbCamera>("orb.OrbCamera")
        .property("x", &OrbCamera::x, &OrbCamera::set_x)
        .property("y", &OrbCamera::y, &OrbCamera::set_y)
        .property("width", &OrbCamera::width, &OrbCamera::set_width)
        .property("height", &OrbCamera::height, &OrbCamera::set_height)
        .property("zoom", &OrbCamera::zoom, &OrbCamera::set_zoom)
        .property("color", &OrbCamera::color, &OrbCamera::set_color)
        .field("bgColor", &OrbCamera::bgColor)
        .field("useBgAlphaBlending", &OrbCamera::useBgAlphaBlending)
        .field("antialiasing", &OrbCamera::antialiasing);
}

}  // namespace orb
