#pragma once
// A clickable sprite with an optional label sprite (of type T) drawn over it.
// It shows one of three statuses (normal, highlight, pressed) as an
// animation, moves and fades its label per status, and fires four events
// (up = the click, down, over, out). In its own update it tests the mouse
// buttons it listens to, in every camera that shows it, and the touches; a
// left-button release reaches a pressed button at once through the stage's
// "mouseUp", before the next update. It also answers as an input: pressed
// while it is held down.
//
// Its default look is the engine's button image, three 80 x 20 frames
// stacked, one per status. It does not scroll with the camera, and neither
// does its label, which shares its scroll factor. The label is positioned
// and drawn by the button, never updated by it.
//
// A callback may destroy its own button (closing a screen does): the button
// then stops its update and its stage listener at once.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/IOrbInput.h"
#include "orb/input/OrbInput.h"
#include "orb/input/OrbPointer.h"
#include "orb/input/OrbStageListeners.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/mouse/OrbMouseButton.h"
#include "orb/input/touch/OrbTouch.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "orb/math/OrbPoint.h"
#include "orb/ui/OrbButtonEvent.h"
#include "orb/ui/OrbButtonStatus.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Int.h"
#include "stagekit/events/MouseEvent.h"

namespace orb::ui {

template <class T>
class OrbTypedButton : public OrbSprite, public input::IOrbInput {
    ORB_CLASS(OrbTypedButton, OrbSprite)

    using LabelRef = std::shared_ptr<T>;
    using EventRef = std::shared_ptr<OrbButtonEvent>;
    using InputRef = std::shared_ptr<input::IOrbInput>;
    using Callback = OrbButtonEvent::Callback;

    static constexpr int NORMAL = OrbButtonStatus::NORMAL;
    static constexpr int HIGHLIGHT = OrbButtonStatus::HIGHLIGHT;
    static constexpr int PRESSED = OrbButtonStatus::PRESSED;
    // The engine's button image: three 80 x 20 frames, one per status.
    static constexpr const char* DEFAULT_GRAPHIC = "orb/images/ui/button.png";

    // onClick becomes the callback of onUp.
    void construct(double x = 0, double y = 0, Callback onClick = nullptr) {
        labelOffsets = {math::OrbPoint::get(0, 0), math::OrbPoint::get(0, 0), math::OrbPoint::get(0, 1)};
        OrbSprite::construct(x, y);
        loadDefaultGraphic();
        onUp = OrbButtonEvent::make(std::move(onClick));
        onDown = OrbButtonEvent::make();
        onOver = OrbButtonEvent::make();
        onOut = OrbButtonEvent::make();
        set_status(NORMAL);
        if (scrollFactor) scrollFactor->set(0, 0);
        _stage.attach();
        _stage.add(stagekit::events::MouseEvent::MOUSE_UP,
                   input::OrbStageListeners::Listener(this, &OrbTypedButton::onUpEventListener));
        input = input::OrbInput<int>::make(0);
    }

    // --- overrides ------------------------------------------------------------
    void destroy() override {
        // The shared scroll factor is the button's to return to the pool.
        if (label && label->scrollFactor == scrollFactor) label->scrollFactor = nullptr;
        label = util::OrbDestroyUtil::destroy(label);
        set_label(nullptr);
        _spriteLabel = nullptr;
        onUp = util::OrbDestroyUtil::destroy(onUp);
        onDown = util::OrbDestroyUtil::destroy(onDown);
        onOver = util::OrbDestroyUtil::destroy(onOver);
        onOut = util::OrbDestroyUtil::destroy(onOut);
        util::OrbDestroyUtil::putArray(labelOffsets);
        labelAlphas.clear();
        currentInput = nullptr;
        input = nullptr;
        _stage.removeAll();
        OrbSprite::destroy();
    }

    void update(double elapsed) override {
        // Destroyed: nothing is left to test or age.
        if (!input) return;
        OrbSprite::update(elapsed);
        // A callback of the sprite's own update may have destroyed it.
        if (destroyed()) return;
        if (visible) {
            updateButton();
            if (destroyed()) return;
            if (status != lastStatus) {
                updateStatusAnimation();
                // The animation's frame callback may destroy the button too.
                if (destroyed()) return;
                lastStatus = status;
            }
        }
        input->update();
    }

    void draw() override {
        OrbSprite::draw();
        if (_spriteLabel && _spriteLabel->visible) {
            _spriteLabel->set_cameras(get_cameras());
            _spriteLabel->draw();
        }
    }

    double set_x(double value) override {
        OrbSprite::set_x(value);
        updateLabelPosition();
        return x;
    }

    double set_y(double value) override {
        OrbSprite::set_y(value);
        updateLabelPosition();
        return y;
    }

    double set_alpha(double value) override {
        OrbSprite::set_alpha(value);
        updateLabelAlpha();
        return alpha;
    }

    // Every graphic loaded (the default one, loadGraphic, makeGraphic) gets
    // the three status animations, clamped to its last frame.
    void graphicLoaded() override {
        setupAnimation("normal", NORMAL);
        setupAnimation("highlight", HIGHLIGHT);
        setupAnimation("pressed", PRESSED);
    }

    // --- hooks ----------------------------------------------------------------
    virtual void loadDefaultGraphic() { loadGraphic(DEFAULT_GRAPHIC, true, 80, 20); }

    // Plays the animation named for the current status (none stops it).
    virtual void updateStatusAnimation() {
        // Held for the call: its frame callback may destroy the button.
        const auto controller = animation;
        if (!controller) return;
        std::optional<std::string> name;
        if (status >= 0 && static_cast<std::size_t>(status) < statusAnimations.size())
            name = statusAnimations[static_cast<std::size_t>(status)];
        controller->play(name);
    }

    // Tests the pointers, then runs the up and out transitions. Touches are
    // tested only when no mouse button found the button.
    virtual void updateButton() {
        bool overlap = checkMouseOverlap();
        if (destroyed()) return;
        if (!overlap) overlap = checkTouchOverlap();
        if (destroyed()) return;
        if (currentInput && currentInput->get_justReleased() && overlap) {
            onUpHandler();
            if (destroyed()) return;
        }
        if (status != NORMAL && (!overlap || (currentInput && currentInput->get_justReleased())))
            onOutHandler();
    }

    virtual void onUpHandler() {
        set_status(HIGHLIGHT);
        if (input) input->release();
        currentInput = nullptr;
        trigger(onUp);
    }

    virtual void onDownHandler() {
        set_status(PRESSED);
        if (input) input->press();
        trigger(onDown);
    }

    // While the mouse is disabled the button only goes back to normal.
    virtual void onOverHandler() {
        if (!OrbG::mouse || !OrbG::mouse->enabled) {
            set_status(NORMAL);
            return;
        }
        set_status(HIGHLIGHT);
        trigger(onOver);
    }

    virtual void onOutHandler() {
        set_status(NORMAL);
        if (input) input->release();
        trigger(onOut);
    }

    // --- pointer tests ----------------------------------------------------------
    // Every camera that shows the button, with every listed mouse button; ids
    // without a button are skipped. True when any of them is over it.
    bool checkMouseOverlap() {
        bool overlap = false;
        const auto cameras = get_cameras();
        if (!cameras || !OrbG::mouse) return false;
        for (std::size_t c = 0; c < cameras->size(); ++c) {
            const auto camera = (*cameras)[c];
            for (std::size_t i = 0; i < mouseButtons.size(); ++i) {
                auto button = input::mouse::OrbMouseButton::getByID(mouseButtons[i]);
                if (!button) continue;
                if (checkInput(OrbG::mouse.get(), button, button->justPressedPosition, camera))
                    overlap = true;
                if (destroyed()) return overlap;
            }
        }
        return overlap;
    }

    // Every camera with every listed touch.
    bool checkTouchOverlap() {
        bool overlap = false;
        const auto cameras = get_cameras();
        if (!cameras || !OrbG::touches) return false;
        for (std::size_t c = 0; c < cameras->size(); ++c) {
            const auto camera = (*cameras)[c];
            // Read anew each time: a callback may change the list.
            for (std::size_t i = 0; OrbG::touches && i < OrbG::touches->list.size(); ++i) {
                auto touch = OrbG::touches->list[i];
                if (!touch) continue;
                if (checkInput(touch.get(), touch, touch->justPressedPosition, camera)) overlap = true;
                if (destroyed()) return overlap;
            }
        }
        return overlap;
    }

    // One pointer input in one camera. A press that has moved farther than
    // maxInputMovement (screen pixels, on the default camera) from where it
    // began is abandoned and does not count as over the button.
    bool checkInput(input::OrbPointer* pointer, const InputRef& pointerInput,
                    const math::OrbPointRef& justPressedPosition, const std::shared_ptr<OrbCamera>& camera) {
        if (!pointer || !pointerInput || !_point) return false;
        if (maxInputMovement != std::numeric_limits<double>::infinity()) {
            auto screen = pointer->getScreenPosition(nullptr, math::OrbPoint::weak());
            double distance = 0;
            if (justPressedPosition)
                distance = justPressedPosition->distanceTo(screen);
            else
                screen->putWeak();
            if (distance > maxInputMovement && pointerInput == currentInput) {
                currentInput = nullptr;
                return false;
            }
        }
        pointer->getWorldPosition(camera, _point);
        if (overlapsPoint(_point, true, camera)) {
            updateStatus(pointerInput);
            return true;
        }
        return false;
    }

    // A pointer input over the button.
    void updateStatus(const InputRef& pointerInput) {
        if (pointerInput->get_justPressed()) {
            currentInput = pointerInput;
            onDownHandler();
        } else if (status == NORMAL) {
            if (allowSwiping && pointerInput->get_pressed())
                onDownHandler();
            else
                onOverHandler();
        }
    }

    // The stage's "mouseUp": a pressed button is clicked at once, wherever
    // the pointer is.
    void onUpEventListener(stagekit::events::Event&) {
        // Held for the call: the click may drop the last other reference.
        auto keep = weak_from_this().lock();
        if (destroyed() || !visible || !exists || !active || status != PRESSED) return;
        onUpHandler();
    }

    // --- status and label ---------------------------------------------------------
    int set_status(int value) {
        status = value;
        updateLabelAlpha();
        return status;
    }

    void updateLabelAlpha() {
        if (!_spriteLabel || status < 0 || static_cast<std::size_t>(status) >= labelAlphas.size()) return;
        _spriteLabel->set_alpha(alpha * labelAlphas[static_cast<std::size_t>(status)]);
    }

    // The label at the button's position (floored when pixelPerfectPosition)
    // plus the offset of the current status; a status without an offset
    // places it at the button's position.
    void updateLabelPosition() {
        if (!_spriteLabel) return;
        double bx = x;
        double by = y;
        if (pixelPerfectPosition) {
            bx = std::floor(bx);
            by = std::floor(by);
        }
        if (status >= 0 && static_cast<std::size_t>(status) < labelOffsets.size()) {
            if (const auto& offset = labelOffsets[static_cast<std::size_t>(status)]) {
                bx += offset->x;
                by += offset->y;
            }
        }
        _spriteLabel->set_x(bx);
        _spriteLabel->set_y(by);
    }

    // The label takes the button's scroll factor (its own point goes back
    // to the pool) and the button's position. A label that is replaced gets
    // a point of its own again, so that destroying it later cannot hand the
    // button's point to the pool.
    LabelRef set_label(LabelRef value) {
        if (label && label != value && scrollFactor && label->scrollFactor == scrollFactor)
            label->scrollFactor = math::OrbPoint::get(scrollFactor->x, scrollFactor->y);
        if (value && scrollFactor && value->scrollFactor != scrollFactor) {
            util::OrbDestroyUtil::put(value->scrollFactor);
            value->scrollFactor = scrollFactor;
        }
        label = value;
        _spriteLabel = value;
        updateLabelPosition();
        return value;
    }

    // A one-frame animation under the name, its frame clamped to the last.
    void setupAnimation(const std::string& name, int frameIndex) {
        if (!animation || numFrames <= 0) return;
        const int index = std::min(frameIndex, numFrames - 1);
        animation->add(name, std::make_shared<std::vector<int>>(1, index));
    }

    // --- as an input ------------------------------------------------------------
    bool get_justReleased() const override { return input && input->get_justReleased(); }
    bool get_pressed() const override { return input && input->get_pressed(); }
    bool get_justPressed() const override { return input && input->get_justPressed(); }

    // True once destroy() has run.
    bool destroyed() const { return !input; }

    // --- fields ------------------------------------------------------------------
    LabelRef label;
    // Per status: the label's offset from the button's position.
    std::vector<math::OrbPointRef> labelOffsets;
    // Per status: the label's alpha as a factor of the button's.
    std::vector<double> labelAlphas = {0.8, 1.0, 0.5};
    std::vector<std::string> statusAnimations = {"normal", "highlight", "pressed"};
    // A pointer pressed elsewhere that moves onto the button presses it.
    bool allowSwiping = true;
    // Mouse button ids that operate the button (-1 left, -2 middle, -3 right).
    std::vector<int> mouseButtons = {input::mouse::OrbMouseButton::LEFT};
    double maxInputMovement = std::numeric_limits<double>::infinity();
    int status = NORMAL;
    EventRef onUp;
    EventRef onDown;
    EventRef onOver;
    EventRef onOut;
    std::shared_ptr<OrbSprite> _spriteLabel;
    // The button's own input state, pressed and released by the handlers.
    std::shared_ptr<input::OrbInput<int>> input;
    // The mouse button or touch that pressed the button.
    InputRef currentInput;
    // The status whose animation was started last (-1: none yet).
    int lastStatus = -1;

private:
    // A local reference keeps the event alive while its callback destroys
    // the button (and so the event).
    static void trigger(const EventRef& event) {
        if (auto e = event) e->invoke();
    }

    input::OrbStageListeners _stage;
};

extern template class OrbTypedButton<OrbSprite>;

}  // namespace orb::ui
