#pragma once
// The list of recent high scores, opened over the title screen: a heading
// ("Loading Scores...", then "Recent High Scores" or "Failed to Load
// Scores"), one row per player (the first entry of each name in the server's
// order, at most as many rows as fit the screen) with the values in one
// column right of the widest name, and a back button that closes it.
//
// The list is asked for once and then kept for the rest of the run, so
// later openings show it at once without a request, until clearCache()
// (a submitted score) drops it. A request that failed keeps nothing, so the
// next opening asks again. The reply arrives through the score client's
// hand-over on the main thread; it is published as one finished list before
// `loaded` is set, so a reader that sees `loaded` also sees the list.
//
// Server entries are read only through "name", "value" and "supporter";
// anything else about them (not an object, a name that is not text) is shown
// as well as it can be, never trusted. A name or value is cut to
// MAX_SHOWN_LENGTH characters before anything measures or draws it, so a
// server's overlong name costs no more than an ordinary one, and its control
// characters (line breaks among them) show as spaces, so every row is one
// line; a line taller than a row (in a fallback font) is cut at the next
// row's top, so no row covers another. A value takes at most half the width
// right of the names' start and the names the rest, so the value column ends
// on the screen; a text wider than its column is cut to fit. Only what is
// shown changes: the list keeps the entries as they came, and names are told
// apart as they came.
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/OrbSubState.h"
#include "runtime/Dynamic.h"

namespace orb {
class OrbSprite;
}
namespace orb::text {
class OrbText;
}
namespace orb::ui {
class OrbButton;
}
namespace stagekit::text {
class Font;
}

namespace game::menu {

class ScoreSubState : public orb::OrbSubState {
    ORB_CLASS(ScoreSubState, orb::OrbSubState)

    using List = std::shared_ptr<const runtime::DynArray>;

    static constexpr const char* FONT = "assets/fonts/Blippo Black.otf";
    static constexpr const char* FALLBACK_FONT = "assets/fonts/MOBO.otf";
    static constexpr const char* NAME_FONT_NAME = "Blippo Black";
    // The most characters (code points) of a name or value shown: more than
    // the 20 a submission sends, few enough for a row to fit the screen.
    static constexpr std::size_t MAX_SHOWN_LENGTH = 32;

    // Shows the cached list at once, or asks the score client for it.
    void construct();

    // Members and buttons, the back button's fading, then the rows once the
    // reply is in.
    void update(double elapsed) override;
    void destroy() override;

    // The reply: the entries of each name's first appearance become the
    // cached list; an absent reply keeps the cache as it was. Then `loaded`.
    void onScoresLoaded(std::optional<runtime::DynArray> scores);
    // The rows and the heading, or the failure heading.
    void renderScores();
    // Centres the sprite horizontally on the game.
    void center(const std::shared_ptr<orb::OrbSprite>& object);
    void onBack();

    // The cached list (null when there is none).
    static List get_scoreList();
    static void set_scoreList(List value);
    static void clearCache();

    // --- what the rows are made of --------------------------------------------
    // The first entry of each name, in order (nameless entries share one name).
    static runtime::DynArray firstOfEachName(const runtime::DynArray& scores);
    // An entry's name as shown ("" when it has none; non-text names as JSON),
    // cut to MAX_SHOWN_LENGTH characters, with each control character (C0,
    // DEL, C1, U+2028, U+2029) as a space.
    static std::string nameOf(const runtime::Dynamic& entry);
    // An entry's value as shown (digits of an integer; "null" when missing),
    // cut and cleaned like a name.
    static std::string valueOf(const runtime::Dynamic& entry);
    // "supporter" present and true (a non-zero number counts as true).
    static bool isSupporter(const runtime::Dynamic& entry);
    // The font names are drawn in when it covers them: the first registered
    // font named "Blippo Black" (device fonts included); null when none.
    static std::shared_ptr<stagekit::text::Font> nameFont();
    // Whether the font has a glyph for every character (UTF-16 unit) of the
    // text; the empty text is covered, a null font covers nothing else.
    static bool covers(const std::shared_ptr<stagekit::text::Font>& font, const std::string& text);

    std::shared_ptr<orb::text::OrbText> title;
    std::shared_ptr<orb::ui::OrbButton> back;
    std::atomic<bool> loaded = false;
    bool shown = false;
    // The rows built by renderScores, in order.
    std::vector<std::shared_ptr<orb::text::OrbText>> nameTexts;
    std::vector<std::shared_ptr<orb::text::OrbText>> valueTexts;
};

}  // namespace game::menu
