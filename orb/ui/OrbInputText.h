#pragma once
// A single-line text input: a text sprite drawn on a filled box of a fixed
// width, with a blinking caret while it has the focus. A press of the mouse
// or a touch on the box gives it the focus, one anywhere else takes it away.
// While focused it takes the typed text from the stage's "textInput" events
// (every key that types, Space and Z included) and the editing keys from
// "keyDown": Backspace, Delete, Left, Right, Home, End, Ctrl+V (paste),
// Ctrl+C (copy the whole text); Enter and Escape give the focus up.
//
// Lengths count code points. With a maximum length above 0, an insertion
// (a typed character or a whole paste) is taken only while the length after
// it stays below the maximum, so at most maxLength - 1 characters can be
// typed; a text set from code is cut to maxLength. Line breaks and other
// control characters are never inserted.
//
// When the text is wider than the box, the view scrolls so that the caret
// stays inside it. Accents of capitals that rise over the box's top are
// drawn above it; the box keeps its size and place.
#include <memory>
#include <optional>
#include <string>

#include "orb/input/OrbStageListeners.h"
#include "orb/text/OrbText.h"

namespace stagekit::events {
class Event;
}

namespace orb::ui {

class OrbInputText : public text::OrbText {
    ORB_CLASS(OrbInputText, text::OrbText)

    // Seconds between two changes of the caret's visibility.
    static constexpr double CARET_BLINK = 0.5;

    // width: the box's width in pixels; colours are 0xAARRGGBB.
    void construct(double x = 0, double y = 0, int width = 150,
                   std::optional<std::string> text = std::nullopt, int size = 8, int textColor = 0xFF000000,
                   int backgroundColor = 0xFFFFFFFF, bool embeddedFont = true);

    // --- text-sprite overrides ------------------------------------------------
    // Cuts the text to maxLength and keeps the caret inside it.
    std::string set_text(const std::string& value) override;
    int set_size(int value) override;
    void calcFrame(bool runOnCpp = false) override;
    void draw() override;
    void destroy() override;
    // Focus from presses, caret blinking.
    void update(double elapsed) override;
    double get_width() override;
    double get_height() override;
    void updateHitbox() override;

    // --- settings -------------------------------------------------------------
    int set_inputWidth(int value);
    int set_caretWidth(int value);
    // 0 or less: no limit.
    int set_maxLength(int value);
    int set_backgroundColor(int value);
    bool set_hasFocus(bool value);
    // Clamped to [0, length].
    int set_caretIndex(int value);

    // --- editing --------------------------------------------------------------
    // Inserts at the caret under the length rule; false when refused.
    bool insert(const std::string& value);
    // Removes the character before (backward) or at the caret.
    bool deleteChar(bool backward = true);
    // The length of the text in code points.
    int get_length() const;

    // The stage's key and text events (acted on only while focused).
    void onKeyDown(stagekit::events::Event& event);
    void onTextInput(stagekit::events::Event& event);

    int inputWidth = 150;
    int caretWidth = 1;
    int maxLength = 0;
    int backgroundColor = static_cast<int>(0xFFFFFFFF);
    bool hasFocus = false;
    int caretIndex = 0;
    // Horizontal view offset of the text inside the box.
    double scrollX = 0;
    bool _caretShown = true;
    double _caretTimer = 0;

private:
    // Rebuilds the box, text and caret when _regen is raised.
    void regenField();
    // The caret's x in the text field's coordinates.
    double caretFieldX();
    double lineHeight();
    void caretMoved();
    bool pressedOnBox(double px, double py);

    std::weak_ptr<graphics::OrbGraphic> _boxGraphic;
    bool _rebuildingField = false;
    input::OrbStageListeners _stage;
};

}  // namespace orb::ui
