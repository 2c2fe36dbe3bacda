/*
 * Implements the input box declared in OrbInputText.h. Every edit, caret move, focus change, blink
 * tick or setting change only raises _regen. The actual rebuild happens lazily in regenField,
 * which is called first by calcFrame, draw, get_width, get_height and updateHitbox, so any draw or
 * size read sees an up-to-date box. regenField fills the box bitmap with the background, draws the
 * text field shifted by scrollX, and adds the caret. Construction registers onKeyDown and
 * onTextInput on the stage, and destroy removes them.
 */
#include "orb/ui/OrbInputText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/mouse/OrbMouseButton.h"
#include "orb/input/touch/OrbTouch.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "runtime/Utf8.h"
#include "stagekit/desktop/Clipboard.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/events/KeyboardEvent.h"
#include "stagekit/events/TextEvent.h"
#include "stagekit/geom/Rectangle.h"
#include "stagekit/text/TextField.h"

namespace orb::ui {

using stagekit::events::KeyboardEvent;
using stagekit::events::TextEvent;

namespace {

// The room added below the line's own height, as for every text sprite.
constexpr int kGutter = 4;
// The text field's own margin left of its first character.
constexpr double kFieldMargin = 2;

// Compared with KeyboardEvent::keyCode in onKeyDown; C and V act only while Ctrl or Command is
// held.
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_END = 35;
constexpr int KEY_HOME = 36;
constexpr int KEY_LEFT = 37;
constexpr int KEY_RIGHT = 39;
constexpr int KEY_DELETE = 46;
constexpr int KEY_C = 67;
constexpr int KEY_V = 86;

// The text without line breaks, tabs and other control characters.
std::string printable(const std::string& s) {
    std::string out;
    std::size_t pos = 0;
    while (pos < s.size()) {
        // Reads one code point and moves pos past it; the loop ends only because pos advances.
        const char32_t cp = runtime::Utf8::next(s, pos);
        // Drops C0 controls, DEL and the C1 range, and the line and paragraph separators, so
        // "a\nb" becomes "ab".
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) continue;
        // Bad bytes come back as U+FFFD, so the text stays valid UTF-8.
        out += runtime::Utf8::encode(cp);
    }
    return out;
}

}  // namespace

// --- construction ------------------------------------------------------------

void OrbInputText::construct(double x_, double y_, int width_, std::optional<std::string> text_, int size,
                             int textColor, int backgroundColor_, bool embeddedFont) {
    // The box is laid out by the text sprite's construction already.
    inputWidth = std::max(1, width_);
    backgroundColor = backgroundColor_;
    // Text is set below, through this class's set_text, so it is filtered like any other text.
    text::OrbText::construct(x_, y_, -1, std::nullopt, size, embeddedFont);
    set_color(textColor);
    set_text(text_.value_or(""));
    // The caret starts after the last character, so "abc" puts it at 3.
    set_caretIndex(get_length());
    _stage.attach();
    _stage.add(KeyboardEvent::KEY_DOWN, input::OrbStageListeners::Listener(this, &OrbInputText::onKeyDown));
    _stage.add(TextEvent::TEXT_INPUT, input::OrbStageListeners::Listener(this, &OrbInputText::onTextInput));
    // Forces the first rebuild of the box.
    _regen = true;
}

// --- settings ----------------------------------------------------------------

std::string OrbInputText::set_text(const std::string& value) {
    // Example: with maxLength 5, "hello world" is cut to "hello"; a maxLength of 0 or less keeps
    // the whole text.
    std::string cut = printable(value);
    if (maxLength > 0 && runtime::Utf8::length(cut) > static_cast<std::size_t>(maxLength))
        cut = runtime::Utf8::sub(cut, 0, maxLength);
    text::OrbText::set_text(cut);
    // An empty field keeps its line: the base field never goes below it.
    _regen = true;
    // Clamps the caret without restarting the blink; the editing methods call set_caretIndex
    // afterwards anyway.
    if (caretIndex > get_length()) caretIndex = get_length();
    return text;
}

int OrbInputText::set_size(int value) {
    text::OrbText::set_size(value);
    return value;
}

int OrbInputText::set_inputWidth(int value) {
    inputWidth = std::max(1, value);
    _regen = true;
    return inputWidth;
}

int OrbInputText::set_caretWidth(int value) {
    caretWidth = std::max(0, value);
    _regen = true;
    return caretWidth;
}

int OrbInputText::set_maxLength(int value) {
    maxLength = value;
    // Re-applies the cut to the current text: a 10-character text under a new maxLength of 4 keeps
    // its first 4 code points.
    set_text(text);
    return value;
}

int OrbInputText::set_backgroundColor(int value) {
    backgroundColor = value;
    _regen = true;
    return value;
}

bool OrbInputText::set_hasFocus(bool value) {
    // Only a real change restarts the blink and schedules a rebuild.
    if (value != hasFocus) {
        hasFocus = value;
        caretMoved();
    }
    return value;
}

int OrbInputText::set_caretIndex(int value) {
    // Pressing Left at 0 asks for -1 and gets 0; any caret set shows the caret and restarts its
    // blink timer.
    caretIndex = std::clamp(value, 0, get_length());
    caretMoved();
    return caretIndex;
}

int OrbInputText::get_length() const { return static_cast<int>(runtime::Utf8::length(text)); }

void OrbInputText::caretMoved() {
    _caretShown = true;
    _caretTimer = 0;
    _regen = true;
}

// --- editing -----------------------------------------------------------------

bool OrbInputText::insert(const std::string& value) {
    const std::string clean = printable(value);
    if (clean.empty()) return false;
    const int added = static_cast<int>(runtime::Utf8::length(clean));
    // A refused paste is not shortened. Example: maxLength 5 and length 4, adding 1 gives 5 >= 5,
    // so the insert is refused and at most 4 characters fit.
    if (maxLength > 0 && get_length() + added >= maxLength) return false;
    // Clamped again because caretIndex is a public field and may be written directly.
    const int at = std::clamp(caretIndex, 0, get_length());
    const std::string before = runtime::Utf8::sub(text, 0, at);
    const std::string after = runtime::Utf8::sub(text, at);
    set_text(before + clean + after);
    set_caretIndex(at + added);
    return true;
}

bool OrbInputText::deleteChar(bool backward) {
    const int at = std::clamp(caretIndex, 0, get_length());
    // Backward removes the character before the caret. Example "abc": backward at 0 gives -1 and
    // forward at 3 gives 3, and both return false.
    const int gone = backward ? at - 1 : at;
    if (gone < 0 || gone >= get_length()) return false;
    set_text(runtime::Utf8::sub(text, 0, gone) + runtime::Utf8::sub(text, gone + 1));
    set_caretIndex(gone);
    return true;
}

void OrbInputText::onTextInput(stagekit::events::Event& event) {
    // Events reach every box on the stage; only a focused, existing, active one acts.
    if (!hasFocus || !exists || !active) return;
    auto* typed = dynamic_cast<TextEvent*>(&event);
    if (typed) insert(typed->text);
}

void OrbInputText::onKeyDown(stagekit::events::Event& event) {
    if (!hasFocus || !exists || !active) return;
    auto* key = dynamic_cast<KeyboardEvent*>(&event);
    if (!key) return;
    // Either Ctrl or Command counts as the shortcut modifier.
    const bool command = key->ctrlKey || key->commandKey;
    switch (key->keyCode) {
        case KEY_BACKSPACE:
            deleteChar(true);
            break;
        case KEY_DELETE:
            deleteChar(false);
            break;
        case KEY_LEFT:
            set_caretIndex(caretIndex - 1);
            break;
        case KEY_RIGHT:
            set_caretIndex(caretIndex + 1);
            break;
        case KEY_HOME:
            set_caretIndex(0);
            break;
        case KEY_END:
            set_caretIndex(get_length());
            break;
        case KEY_ENTER:
        case KEY_ESCAPE:
            set_hasFocus(false);
            break;
        case KEY_V:
            if (command) insert(stagekit::desktop::Clipboard::getText());
            break;
        case KEY_C:
            // Copies the whole text, since there is no selection.
            if (command) stagekit::desktop::Clipboard::setText(text);
            break;
        default:
            break;
    }
}

// --- focus and caret ---------------------------------------------------------

bool OrbInputText::pressedOnBox(double px, double py) {
    // These getters rebuild first, so the test uses the current box size; the range is half-open
    // from the top-left corner at x, y.
    const double w = get_width();
    const double h = get_height();
    return px >= x && px < x + w && py >= y && py < y + h;
}

void OrbInputText::update(double elapsed) {
    text::OrbText::update(elapsed);
    // A press decides the focus: on the box it takes it, elsewhere drops it.
    std::optional<bool> pressedInside;
    if (OrbG::mouse && OrbG::mouse->enabled) {
        const auto left = input::mouse::OrbMouseButton::getByID(input::mouse::OrbMouseButton::LEFT);
        if (left && left->get_justPressed()) pressedInside = pressedOnBox(OrbG::mouse->x, OrbG::mouse->y);
    }
    if (OrbG::touches) {
        for (std::size_t i = 0; OrbG::touches && i < OrbG::touches->list.size(); ++i) {
            const auto& touch = OrbG::touches->list[i];
            if (!touch || !touch->get_justPressed()) continue;
            const bool inside = pressedOnBox(touch->x, touch->y);
            // Any press inside, from the mouse or any touch, wins over presses outside.
            pressedInside = pressedInside.value_or(false) || inside;
        }
    }
    // With no press this frame the focus stays as it was.
    if (pressedInside) set_hasFocus(*pressedInside);

    if (hasFocus) {
        _caretTimer += elapsed;
        // A loop, not an if, so one long frame can toggle the caret several times: elapsed 1.2
        // from a timer of 0 gives two toggles with 0.2 left over.
        while (_caretTimer >= CARET_BLINK) {
            _caretTimer -= CARET_BLINK;
            _caretShown = !_caretShown;
            _regen = true;
        }
    }
}

// --- rebuilding --------------------------------------------------------------

double OrbInputText::lineHeight() {
    if (!textField) return 0;
    double h = 0;
    // Falls back from the first line's metrics to textHeight, then to size times 1.2 (size 8 gives
    // 9.6).
    if (textField->get_numLines() > 0) h = textField->getLineMetrics(0).height;
    if (!(h > 0)) h = textField->get_textHeight();
    if (!(h > 0) && _defaultFormat && _defaultFormat->size) h = *_defaultFormat->size * 1.2;
    return h;
}

double OrbInputText::caretFieldX() {
    if (!textField) return kFieldMargin;
    // n is the number of characters before the caret, capped at the field's own length.
    const int n = std::min(caretIndex, textField->get_length());
    if (n <= 0) {
        if (textField->get_length() > 0) {
            if (auto box = textField->getCharBoundaries(0)) return box->x;
        }
        return textField->get_numLines() > 0 ? textField->getLineMetrics(0).x : kFieldMargin;
    }
    // The caret sits at the right edge of the character before it; without that character's
    // boundaries it uses margin plus text width.
    if (auto box = textField->getCharBoundaries(n - 1)) return box->x + box->width;
    return kFieldMargin + textField->get_textWidth();
}

void OrbInputText::regenField() {
    // Returns when nothing changed or when this is a nested call during a rebuild.
    if (!textField || !_regen || _rebuildingField) return;
    // Making the graphic reads the sprite's sizes, which must not rebuild again.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(_rebuildingField);
    const int w = inputWidth;
    // Example: a line height of 9.6 gives ceil 10 plus the gutter, so h is 14.
    const int h = runtime::toInt(std::ceil(lineHeight())) + kGutter;
    // Glyphs that rise above their font's ascender (accents on capitals)
    // reach over the box: the graphic has transparent rows for them above
    // it and is drawn that much higher, so the box keeps its size and place.
    // The field's top row is the box's top row.
    const std::optional<double> inkTop = textField->get_length() > 0 ? textField->inkTop() : std::nullopt;
    // Example: inkTop -2.3 floors to -3, giving 3 extra rows; a non-negative inkTop gives none;
    // the result is capped at 4h.
    const int above = inkTop ? runtime::toInt(std::clamp(-std::floor(*inkTop), 0.0, 4.0 * h)) : 0;

    // The graphic is reused only if this box made it, its bitmap is still live, and its size still
    // matches; otherwise a new one is made.
    const bool own = graphic && graphic == _boxGraphic.lock() && graphic->bitmap &&
                     !graphic->bitmap->isDisposed() && graphic->width == w && graphic->height == h + above;
    if (!own) {
        // The key comes from getUniqueKey with the "inputtext" prefix, or is the bare prefix
        // without OrbG::bitmap.
        const std::string key = OrbG::bitmap ? OrbG::bitmap->getUniqueKey("inputtext") : "inputtext";
        makeGraphic(w, h + above, backgroundColor, false, key);
        // Clears _regen on failure, so later calls do not retry on every draw.
        if (!graphic || !graphic->bitmap) {
            _inkRoom = 0;
            _regen = false;
            return;
        }
        _boxGraphic = graphic;
        if (above > 0) {
            // The frame took the graphic's size; the sprite keeps the box's.
            set_height(h);
            if (origin) origin->set(0.5 * w, 0.5 * h);
        }
    }
    _inkRoom = above;
    _inkRoomGraphic = graphic;
    auto& bitmap = *graphic->bitmap;
    // The rows above the box are cleared to transparent; only the box rows get the background.
    if (above > 0) bitmap.fillRect(stagekit::geom::Rectangle(0, 0, w, above), 0);
    bitmap.fillRect(stagekit::geom::Rectangle(0, above, w, h), static_cast<std::uint32_t>(backgroundColor));

    // Keep the caret inside the box, and no empty room right of the text.
    const double caretX = caretFieldX();
    const double room = std::max(0.0, w - static_cast<double>(caretWidth));
    // Example: w 150 and caretWidth 1 give room 149; a caret at 200 with scrollX 0 sets scrollX to
    // 51, so the caret is drawn at 149.
    if (caretX - scrollX > room) scrollX = caretX - room;
    if (caretX - scrollX < kFieldMargin) scrollX = caretX - kFieldMargin;
    const double textRight = kFieldMargin + textField->get_textWidth() + kFieldMargin;
    // Caps scrollX so that deleting text scrolls back: with text width 196, textRight is 200 and
    // the cap is max(51, 50) = 51.
    scrollX = std::max(0.0, std::min(scrollX, std::max(caretX - room, textRight - w)));
    scrollX = std::max(0.0, scrollX);

    if (textField->get_length() > 0) {
        copyTextFormat(*_defaultFormat, *_formatAdjusted, true);
        applyFormats(_formatAdjusted, false);
        _matrix.identity();
        // Shifts the field left by the scroll and down past the ink rows.
        _matrix.translate(1 - scrollX, 1 + above);
        drawTextFieldTo(bitmap);
    }
    if (hasFocus && _caretShown && caretWidth > 0) {
        // The caret uses the text colour made opaque: 0x80FF0000 becomes 0xFFFF0000.
        const std::uint32_t caretColor = 0xFF000000u | (static_cast<std::uint32_t>(color) & 0xFFFFFFu);
        // The caret spans the line height, h minus the gutter, starting below the field margin.
        bitmap.fillRect(
            stagekit::geom::Rectangle(caretX - scrollX, kFieldMargin + above, caretWidth, h - kGutter),
            caretColor);
    }
    _regen = false;
    set_frame(frame);
}

void OrbInputText::calcFrame(bool runOnCpp) {
    if (!textField) return;
    // The box is rebuilt before the base computes the frame from it.
    regenField();
    text::OrbText::calcFrame(runOnCpp);
}

void OrbInputText::draw() {
    regenField();
    text::OrbText::draw();
}

double OrbInputText::get_width() {
    regenField();
    return text::OrbText::get_width();
}

double OrbInputText::get_height() {
    regenField();
    return text::OrbText::get_height();
}

void OrbInputText::updateHitbox() {
    regenField();
    text::OrbText::updateHitbox();
}

// Stops the stage listeners and drops focus before the base tears the sprite down.
void OrbInputText::destroy() {
    _stage.removeAll();
    hasFocus = false;
    text::OrbText::destroy();
}

RUNTIME_REGISTRATION(orb_ui_OrbInputText) {
    // The script properties go through the setters, so script writes are clamped and schedule a
    // rebuild.
    runtime::Type::define<OrbInputText>("orb.ui.OrbInputText")
        .property("inputWidth", &OrbInputText::inputWidth, &OrbInputText::set_inputWidth)
        .property("caretWidth", &OrbInputText::caretWidth, &OrbInputText::set_caretWidth)
        .property("maxLength", &OrbInputText::maxLength, &OrbInputText::set_maxLength)
        .property("backgroundColor", &OrbInputText::backgroundColor, &OrbInputText::set_backgroundColor)
        .property("hasFocus", &OrbInputText::hasFocus, &OrbInputText::set_hasFocus)
        .property("caretIndex", &OrbInputText::caretIndex, &OrbInputText::set_caretIndex);
}

}  // namespace orb::ui
