#include "game/menus/ScoreSubState.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string_view>

#include "game/score/ScoreClient.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRect.h"
#include "orb/text/OrbText.h"
#include "orb/text/OrbTextBorderStyle.h"
#include "orb/ui/OrbButton.h"
#include "runtime/Json.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "runtime/Utf8.h"
#include "stagekit/text/Font.h"
#include "stagekit/text/TextField.h"

namespace game::menu {

using orb::text::OrbText;
using orb::text::OrbTextBorderStyle;
using orb::ui::OrbButton;
using runtime::Dynamic;

namespace {

constexpr int BACKGROUND = static_cast<int>(0xA1000000u);
constexpr int WHITE = static_cast<int>(0xFFFFFFFFu);
constexpr int SUPPORTER_BORDER = static_cast<int>(0xFFAC7FFFu);
constexpr const char* BACK_IMAGE = "assets/images/back.png";
constexpr double FIRST_ROW_Y = 200;
constexpr double ROW_STEP = 70;
constexpr double ROW_HEIGHT = 50;
constexpr double VALUE_GAP = 100;

// The cached list: replaced as a whole, never changed in place, so a reader
// keeps a consistent list for as long as it holds it.
std::mutex& cacheLock() {
    static auto* m = new std::mutex;  // never destroyed: late replies may still arrive at exit
    return *m;
}
ScoreSubState::List& cache() {
    static auto* list = new ScoreSubState::List;
    return *list;
}

// A member of an entry that is an object; null for anything else.
const Dynamic* member(const Dynamic& entry, std::string_view name) {
    if (entry.isRecord()) return entry.asRecord().find(name);
    if (entry.kind() == Dynamic::Kind::StringMap) return entry.asStringMap().find(std::string(name));
    return nullptr;
}

// JSON text of a value; a value JSON cannot hold shows by its plain text.
std::string jsonText(const Dynamic& v) {
    try {
        return runtime::Json::stringify(v);
    } catch (...) {
        return v.toString();
    }
}

// Characters that would break a line or that have no glyph to show: the C0
// controls, DEL and the C1 controls, and the line and paragraph separators.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }

// The text as a row shows it: its first characters only, each control
// character as a space, so the row is one line. Everything else keeps its
// bytes, invalid ones included, as the text field reads them.
std::string shownPart(std::string_view text) {
    const std::string part = runtime::Utf8::sub(text, 0, static_cast<long>(ScoreSubState::MAX_SHOWN_LENGTH));
    std::string shown;
    shown.reserve(part.size());
    for (std::size_t pos = 0; pos < part.size();) {
        const std::size_t start = pos;
        if (isControl(runtime::Utf8::next(part, pos)))
            shown += ' ';
        else
            shown.append(part, start, pos - start);
    }
    return shown;
}

// Cuts the text at a code point so that it is at most `room` wide: the
// longest start of it that fits. The field's character boxes say where the
// cut goes; shaping across the cut can differ a little, so the cut text is
// measured again and shortened further while it is still too wide.
void cutToWidth(OrbText& text, double room) {
    const double width = text.get_width();
    if (width <= room || !text.textField) return;
    auto& field = *text.textField;
    const int length = field.get_length();
    const auto last = field.getCharBoundaries(length - 1);
    const double end = last ? last->x + last->width : width;
    long keep = 0;
    for (int i = 0; i < length; ++i) {
        const auto box = field.getCharBoundaries(i);
        if (box && width - (end - (box->x + box->width)) > room) break;
        keep = i + 1;
    }
    const std::string full = text.text;
    text.set_text(runtime::Utf8::sub(full, 0, keep));
    while (keep > 0 && text.get_width() > room) text.set_text(runtime::Utf8::sub(full, 0, --keep));
}

// The name as compared: the JSON form of the member, so that "5" and 5
// differ, while entries without a name (or with null) share one.
std::string nameKey(const Dynamic& entry) {
    const Dynamic* name = member(entry, "name");
    if (!name || name->isNull()) return "null";
    return jsonText(*name);
}

}  // namespace

// --- the cache ---------------------------------------------------------------

ScoreSubState::List ScoreSubState::get_scoreList() {
    std::lock_guard<std::mutex> lock(cacheLock());
    return cache();
}

void ScoreSubState::set_scoreList(List value) {
    std::lock_guard<std::mutex> lock(cacheLock());
    cache() = std::move(value);
}

void ScoreSubState::clearCache() { set_scoreList(nullptr); }

// --- entries -----------------------------------------------------------------

runtime::DynArray ScoreSubState::firstOfEachName(const runtime::DynArray& scores) {
    runtime::DynArray kept;
    // A tree: the names come from the server, and no choice of them can make
    // a lookup slow.
    std::set<std::string> seen;
    for (const auto& entry : scores)
        if (seen.insert(nameKey(entry)).second) kept.push_back(entry);
    return kept;
}

std::string ScoreSubState::nameOf(const Dynamic& entry) {
    const Dynamic* name = member(entry, "name");
    if (!name || name->isNull()) return "";
    if (name->isString()) return shownPart(name->asString());
    return shownPart(jsonText(*name));
}

std::string ScoreSubState::valueOf(const Dynamic& entry) {
    const Dynamic* value = member(entry, "value");
    if (!value || value->isNull()) return "null";
    if (value->isString()) return shownPart(value->asString());
    if (value->isNumber() || value->isBool()) return shownPart(value->toString());
    return shownPart(jsonText(*value));
}

bool ScoreSubState::isSupporter(const Dynamic& entry) {
    const Dynamic* flag = member(entry, "supporter");
    if (!flag) return false;
    if (flag->isBool()) return flag->asBool();
    if (flag->isNumber()) return flag->asFloat() != 0;
    return false;
}

std::shared_ptr<stagekit::text::Font> ScoreSubState::nameFont() {
    // The registered fonts come first in the full list; the installed ones
    // are looked at only when none of those is the one.
    for (bool device : {false, true}) {
        for (const auto& font : stagekit::text::Font::enumerateFonts(device))
            if (font && font->get_fontName() == NAME_FONT_NAME) return font;
    }
    return nullptr;
}

bool ScoreSubState::covers(const std::shared_ptr<stagekit::text::Font>& font, const std::string& text) {
    if (text.empty()) return true;
    if (!font) return false;
    for (char32_t cp : runtime::Utf8::decode(text)) {
        // Outside the basic plane a character is two UTF-16 units, neither of
        // which is a character with a glyph of its own.
        if (cp > 0xFFFF) return false;
        if (!font->hasGlyphs(runtime::Utf8::encode(cp))) return false;
    }
    return true;
}

// --- the screen --------------------------------------------------------------

void ScoreSubState::construct() {
    loaded = false;
    shown = false;
    OrbSubState::construct(BACKGROUND);

    title = OrbText::make(0.0, 50.0, -1.0, std::string("Loading Scores..."));
    title->setFormat(std::string(FONT), 100, WHITE);
    add(title);
    center(title);

    back = OrbButton::make(20.0, 0.0, std::string(""), OrbButton::Callback(this, &ScoreSubState::onBack));
    back->loadGraphic(BACK_IMAGE);
    back->set_y(orb::OrbG::height - back->get_height() - 20);
    add(back);

    if (get_scoreList()) {
        renderScores();
        return;
    }
    // The reply keeps the screen alive until it has been handled.
    auto self = std::static_pointer_cast<ScoreSubState>(shared_from_this());
    score::ScoreClient::listScores(
        [self](std::optional<runtime::DynArray> scores) { self->onScoresLoaded(std::move(scores)); });
}

void ScoreSubState::onScoresLoaded(std::optional<runtime::DynArray> scores) {
    if (scores) set_scoreList(std::make_shared<const runtime::DynArray>(firstOfEachName(*scores)));
    loaded.store(true, std::memory_order_release);
}

void ScoreSubState::update(double elapsed) {
    OrbSubState::update(elapsed);
    if (back) back->set_alpha(back->status != OrbButton::NORMAL ? 1 : 0.7);
    if (loaded.load(std::memory_order_acquire) && !shown) {
        shown = true;
        renderScores();
    }
}

void ScoreSubState::renderScores() {
    if (!title) return;
    const List list = get_scoreList();
    if (!list) {
        title->set_text("Failed to Load Scores");
        center(title);
        return;
    }
    const auto font = nameFont();
    const double W = orb::OrbG::width;
    const double H = orb::OrbG::height;
    const double nameX = W * 0.25;
    double rowY = FIRST_ROW_Y;

    for (const auto& entry : *list) {
        const std::string name = nameOf(entry);
        auto nameText = OrbText::make(nameX, rowY, -1.0, name);
        nameText->setFormat(std::string(covers(font, name) ? FONT : FALLBACK_FONT), 50, WHITE);
        add(nameText);
        nameTexts.push_back(nameText);

        auto valueText = OrbText::make(nameX, rowY, -1.0, valueOf(entry));
        valueText->setFormat(std::string(FONT), 50, WHITE);
        add(valueText);
        valueTexts.push_back(valueText);

        if (isSupporter(entry)) {
            for (const auto& t : {valueText, nameText}) {
                t->set_borderColor(SUPPORTER_BORDER);
                t->set_borderSize(5);
                t->set_borderStyle(OrbTextBorderStyle::SHADOW);
            }
        }

        rowY += ROW_STEP;
        if (rowY + ROW_HEIGHT > H) break;
    }

    // The value column stands right of the widest name and ends on the
    // screen. A value takes at most half the room right of the names' start,
    // the names the rest; a text too wide for its column is cut to fit.
    const double room = std::max(0.0, W - nameX - VALUE_GAP);
    double widestValue = 0;
    for (const auto& v : valueTexts) {
        cutToWidth(*v, room / 2);
        widestValue = std::max(widestValue, v->get_width());
    }
    double widest = 0;
    for (const auto& n : nameTexts) {
        cutToWidth(*n, room - widestValue);
        widest = std::max(widest, n->get_width());
    }
    for (const auto& v : valueTexts) v->set_x(nameX + widest + VALUE_GAP);
    // A line in a fallback font can be taller than a row: it is cut at the
    // next row's top, so that no row draws over another.
    for (const auto* texts : {&nameTexts, &valueTexts}) {
        for (const auto& t : *texts)
            if (t->get_height() > ROW_STEP)
                t->set_clipRect(orb::math::OrbRect::make(0.0, 0.0, t->get_width(), ROW_STEP));
    }

    title->set_text("Recent High Scores");
    center(title);
}

void ScoreSubState::center(const std::shared_ptr<orb::OrbSprite>& object) {
    if (object) object->set_x(orb::OrbG::width * 0.5 - object->get_width() * 0.5);
}

void ScoreSubState::onBack() { close(); }

void ScoreSubState::destroy() {
    title = nullptr;
    back = nullptr;
    nameTexts.clear();
    valueTexts.clear();
    OrbSubState::destroy();
}

RUNTIME_REGISTRATION(game_menus_ScoreSubState) {
    runtime::Type::define<ScoreSubState>("menu.ScoreSubState").field("shown", &ScoreSubState::shown);
}

}  // namespace game::menu
