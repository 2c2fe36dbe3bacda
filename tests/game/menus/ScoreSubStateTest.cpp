// The score list: the first entry of each name, the rows and their column,
// the font of names the heading font cannot show, supporters' borders, the
// cache across openings and its clearing, and failures, against the local
// score server.
#include "game/menus/ScoreSubState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "game/score/OnlineConfig.h"
#include "hostkit/net/HttpSettings.h"
#include "orb/text/OrbText.h"
#include "orb/ui/OrbButton.h"
#include "runtime/Json.h"
#include "runtime/Type.h"
#include "runtime/Utf8.h"
#include "support/net/HttpsServerTest.h"
#include "tests/support/CollidingKeys.h"

namespace {

using game::menu::ScoreSubState;
using orb::text::OrbTextBorderStyle;
using orbtest::Route;
using orbtest::TestHttpsServer;
using runtime::Dynamic;

runtime::DynArray parseArray(const std::string& json) { return runtime::Json::parse(json).asArray(); }

std::vector<std::string> names(const runtime::DynArray& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(ScoreSubState::nameOf(e));
    return out;
}

// Duplicates go by first appearance. ada at 10 stays and ada at 900 is dropped. {"value":7}
// becomes the nameless entry, so the null name at 8, the bare 42 and the last {"name":"bo"} are
// dropped as repeats. That leaves six of ten.
TEST(ScoreEntries, TheFirstEntryOfEachNameIsKeptInTheServersOrder) {
    const auto kept = ScoreSubState::firstOfEachName(
        parseArray(R"([{"name":"ada","value":10},{"name":"Ada","value":50},{"name":"ada","value":900},)"
                   R"({"value":7},{"name":null,"value":8},{"name":"bo","value":3},{"name":5,"value":1},)"
                   R"({"name":"5","value":2},42,{"name":"bo"}])"));
    // Case matters; nameless entries share one name; 5 and "5" differ; a
    // bare number is one more nameless entry.
    EXPECT_EQ(names(kept), (std::vector<std::string>{"ada", "Ada", "", "bo", "5", "5"}));
    EXPECT_EQ(ScoreSubState::valueOf(kept[0]), "10") << "the first, not the highest";
    // kept[2] is the nameless entry, and it keeps 7 from {"value":7} because that entry came
    // before the null-named one at 8 and the bare 42.
    EXPECT_EQ(ScoreSubState::valueOf(kept[2]), "7");
}

TEST(ScoreEntries, NamesThatShowAlikeStayApart) {
    // A line break shows as a space, but the names are told apart as they
    // came, and the entries keep them.
    const auto kept = ScoreSubState::firstOfEachName(
        parseArray(R"([{"name":"a\nb","value":1},{"name":"a b","value":2},{"name":"a\nb","value":3}])"));
    // The first and third entries have the same raw text "a\nb", so the third is dropped. "a b"
    // differs in raw text and stays, which leaves two.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(names(kept), (std::vector<std::string>{"a b", "a b"}));
    // The stored record keeps the raw name with its line break; only nameOf replaces it for
    // display.
    EXPECT_EQ(kept[0].asRecord().find("name")->asString(), "a\nb");
    EXPECT_EQ(ScoreSubState::valueOf(kept[1]), "2");
}

// Names from the server whose JSON texts all share one std::hash value are
// told apart in n log n time: a hash set of them is a list, which took
// minutes at this number.
TEST(ScoreEntries, NamesWhoseTextsShareOneHashAreKeptWhole) {
    constexpr std::size_t n = 200000;
    const std::vector<std::string> names = orbtest::collidingJsonNames(n);
    // The hash is taken over each name's JSON text, since the collision this test relies on is in
    // that text and not in the raw string.
    const std::size_t hash = std::hash<std::string>{}(runtime::Json::stringify(Dynamic(names[0])));
    ASSERT_TRUE(std::all_of(names.begin(), names.end(), [&](const std::string& name) {
        return std::hash<std::string>{}(runtime::Json::stringify(Dynamic(name))) == hash;
    })) << "the standard library hashes strings in another way now: the names no longer collide";
    runtime::DynArray scores;
    // Round 0 gives name i the value i and round 1 gives it i + 1. A kept value then shows which
    // copy survived, and the input holds 2n entries.
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < n; ++i)
            scores.push_back(Dynamic::record({{"name", names[i]}, {"value", static_cast<int>(i) + round}}));
    const auto kept = ScoreSubState::firstOfEachName(scores);
    ASSERT_EQ(kept.size(), n);
    EXPECT_EQ(kept[n - 1]["name"].asString(), names[n - 1]);
    // The last name checks that the whole list was walked and that its round-0 copy was kept, with
    // the value n - 1 and not n.
    EXPECT_EQ(kept[n - 1]["value"].asInt(), static_cast<int>(n - 1)) << "the first of the name";
}

TEST(ScoreEntries, WhatARowShows) {
    struct Case {
        const char* entry;
        const char* name;
        const char* value;
        bool supporter;
    };
    // Supporter is true for true and for 1, and false for false, 0 and "yes". A missing or null
    // value shows as "null". A name that is not a string shows as its JSON text. A top-level
    // string or null has an empty name and the value "null". The cut counts characters rather than
    // bytes: the 33 escaped characters of the last case come back as 32.
    const Case cases[] = {
        {R"({"name":"ada","value":1234,"supporter":true})", "ada", "1234", true},
        {R"({"name":"ada","value":0,"supporter":false})", "ada", "0", false},
        {R"({"name":"ada","supporter":1})", "ada", "null", true},
        {R"({"name":"ada","value":-5,"supporter":0})", "ada", "-5", false},
        {R"({"name":"ada","value":null,"supporter":"yes"})", "ada", "null", false},
        {R"({"value":12})", "", "12", false},
        {R"({"name":["x"],"value":12})", R"(["x"])", "12", false},
        {R"("just text")", "", "null", false},
        {R"(null)", "", "null", false},
        // Names and values show their first 32 characters.
        {R"({"name":"12345678901234567890123456789012","value":1})", "12345678901234567890123456789012", "1",
         false},
        {R"({"name":"12345678901234567890123456789012345","value":"1234567890123456789012345678901234"})",
         "12345678901234567890123456789012", "12345678901234567890123456789012", false},
        // Control characters show as spaces, so a row is one line; the
        // characters next to those ranges show as they are.
        {R"({"name":"top\nFAKE 999999","value":"1\r\n2"})", "top FAKE 999999", "1  2", false},
        {R"({"name":"a\u0000b\tc\u000bd\u000ce\u001ff\u007fg\u0080h\u0085i\u009fj\u2028k\u2029l"})",
         "a b c d e f g h i j k l", "null", false},
        {R"({"name":" \u00a0\u007e\u2027\u202a\u3000","value":"\u2028"})",
         " \xC2\xA0~\xE2\x80\xA7\xE2\x80\xAA\xE3\x80\x80", " ", false},
        {R"({"name":"\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"})",
         "                                ", "null", false},
        {R"({"name":["a\nb"],"value":"\u0085"})", R"(["a\nb"])", " ", false},
        {R"({"name":"\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5)"
         R"(\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5\u65e5)"
         R"(\u65e5\u65e5\u65e5"})",
         "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5"
         "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5"
         "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5"
         "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5",
         "null", false},
    };
    for (const auto& c : cases) {
        // The raw entry text is attached to any failure, so the failing row of the table can be
        // told apart.
        SCOPED_TRACE(c.entry);
        // Each case is parsed into a bare Dynamic, so the three accessors are tried on non-record
        // inputs too.
        const Dynamic entry = runtime::Json::parse(c.entry);
        EXPECT_EQ(ScoreSubState::nameOf(entry), c.name);
        EXPECT_EQ(ScoreSubState::valueOf(entry), c.value);
        EXPECT_EQ(ScoreSubState::isSupporter(entry), c.supporter);
    }
}

// The score cache is static, so it is cleared at both ends of every test. The score host points at
// the local HTTPS server, which the test needs before it can start.
class ScoreList : public orbtest::HttpsServerTest<MenuFixture> {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ScoreSubState::clearCache();
        ASSERT_TRUE(useServer(2000));
        score::OnlineConfig::setScoreHost(server->host());
    }
    void TearDown() override {
        // A screen still open is closed through the host before the fixture tears the host down.
        if (host && host->subState) host->closeSubState();
        screen = nullptr;
        MenuFixture::TearDown();
        // This second clear is needed because a late reply can refill the cache after the screen
        // has closed, as the back-while-loading test shows.
        ScoreSubState::clearCache();
        restoreHttpSettings();
    }

    // Opens a fresh list screen over the host.
    std::shared_ptr<ScoreSubState> openList() {
        // The screen is kept in `screen` so the tests can inspect its texts and TearDown can drop
        // the reference.
        screen = ScoreSubState::make();
        open(screen);
        return screen;
    }
    // Lets the request end and hands its reply over, then one step.
    void settle() {
        settleOnlineRequests();
        step();
    }
    std::size_t listRequests() {
        std::size_t n = 0;
        // rfind at position 0 that returns 0 is a starts-with test, so only targets that begin
        // with "/velora?" count as list fetches.
        for (const auto& r : server->requests(0, 0.2))
            if (r.target.rfind("/velora?", 0) == 0) ++n;
        return n;
    }
    // The list is served on /velora with status 200 and the given body.
    static void serve(const std::string& json) { server->route("/velora", Route(200, json)); }

    std::shared_ptr<ScoreSubState> screen;
};

TEST_F(ScoreList, LoadsThenShowsOneRowPerNameWithTheValuesInOneColumn) {
    serve(R"([{"name":"Velora","value":1500},{"name":"Bo","value":900,"supporter":true},)"
          R"({"name":"Velora","value":2500},{"name":"Kestrel Longname","value":40}])");
    openList();
    // Before any step no reply can have arrived: the title shows loading and there are no rows.
    EXPECT_EQ(screen->title->text, "Loading Scores...");
    // The expected colour is black with an alpha byte of 0xA1. It is cast to int to match the
    // signed type that get_bgColor returns.
    EXPECT_EQ(screen->get_bgColor(), static_cast<int>(0xA1000000u));
    EXPECT_DOUBLE_EQ(screen->title->y, 50);
    // The title is centred on x = 960. It is checked again after loading because the new text has
    // a different width.
    EXPECT_NEAR(screen->title->x, 960 - screen->title->get_width() / 2, 1e-9);
    // The back button: 20 pixels from the left and from the bottom, faded.
    ASSERT_NE(screen->back, nullptr);
    EXPECT_DOUBLE_EQ(screen->back->x, 20);
    EXPECT_DOUBLE_EQ(screen->back->y, 1080 - screen->back->get_height() - 20);
    EXPECT_DOUBLE_EQ(screen->back->alpha, 0.7);
    EXPECT_TRUE(screen->nameTexts.empty());

    settle();
    // Both flags are set on a reply from the network; the cache test shows that an opening served
    // from the cache leaves them false.
    EXPECT_TRUE(screen->loaded);
    EXPECT_TRUE(screen->shown);
    EXPECT_EQ(screen->title->text, "Recent High Scores");
    EXPECT_NEAR(screen->title->x, 960 - screen->title->get_width() / 2, 1e-9);

    // Four entries carry three names: the second "Velora" is dropped, and the kept one shows 1500,
    // not 2500.
    ASSERT_EQ(screen->nameTexts.size(), 3u);
    ASSERT_EQ(screen->valueTexts.size(), 3u);
    const char* expectedNames[] = {"Velora", "Bo", "Kestrel Longname"};
    const char* expectedValues[] = {"1500", "900", "40"};
    // The widest name fixes the value column for every row.
    double widest = 0;
    for (int i = 0; i < 3; ++i) widest = std::max(widest, screen->nameTexts[i]->get_width());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& n = screen->nameTexts[i];
        const auto& v = screen->valueTexts[i];
        EXPECT_EQ(n->text, expectedNames[i]);
        EXPECT_EQ(v->text, expectedValues[i]);
        EXPECT_DOUBLE_EQ(n->x, 480);
        // Rows start at y = 200 and step by 70, so row 2 sits at 340.
        EXPECT_DOUBLE_EQ(n->y, 200 + 70 * i);
        EXPECT_DOUBLE_EQ(v->y, 200 + 70 * i);
        // Every value starts 100 pixels right of the widest name, whatever its own name's width.
        EXPECT_DOUBLE_EQ(v->x, 480 + widest + 100);
        EXPECT_EQ(n->_font, "Blippo Black");
        EXPECT_EQ(v->_font, "Blippo Black");
        // The mask drops the alpha byte, so only the RGB is checked as white.
        EXPECT_EQ(n->color & 0xFFFFFF, 0xFFFFFF);
        // Only Bo has "supporter":true, so only row 1 gets the shadow border, on both its name and
        // its value.
        const auto style = i == 1 ? OrbTextBorderStyle::SHADOW : OrbTextBorderStyle::NONE;
        EXPECT_EQ(n->borderStyle, style);
        EXPECT_EQ(v->borderStyle, style);
        if (i == 1) {
            for (const auto& t : {n, v}) {
                // The cast to unsigned lets the ARGB constant compare without sign trouble.
                EXPECT_EQ(static_cast<unsigned>(t->borderColor), 0xFFAC7FFFu);
                EXPECT_DOUBLE_EQ(t->borderSize, 5);
            }
        }
    }
    EXPECT_NEAR(widest, screen->nameTexts[2]->get_width(), 1e-9) << "the longest name is the widest";
}

TEST_F(ScoreList, TheCacheServesLaterOpeningsUntilASubmissionClearsIt) {
    serve(R"([{"name":"Velora","value":1500}])");
    openList();
    settle();
    // One fetch so far, and the cache now holds the list.
    ASSERT_EQ(listRequests(), 1u);
    ASSERT_NE(ScoreSubState::get_scoreList(), nullptr);
    host->closeSubState();
    // The step lets the host finish closing before the next opening.
    step();

    // At once, without a request, and without the loaded and shown flags.
    openList();
    EXPECT_EQ(screen->title->text, "Recent High Scores");
    ASSERT_EQ(screen->nameTexts.size(), 1u);
    EXPECT_EQ(screen->nameTexts[0]->text, "Velora");
    EXPECT_FALSE(screen->loaded);
    EXPECT_FALSE(screen->shown);
    // Any pending requests are settled first, so the count below would include a fetch from the
    // second opening if one had been made.
    settleOnlineRequests();
    EXPECT_EQ(listRequests(), 1u);
    host->closeSubState();
    step();

    // Clearing the cache by hand mirrors what a submission does; the submit tests show a sent
    // score leaving the cache null.
    ScoreSubState::clearCache();
    serve(R"([{"name":"Bo","value":7}])");
    openList();
    EXPECT_EQ(screen->title->text, "Loading Scores...");
    settle();
    // The second fetch happens only because the cache was empty.
    EXPECT_EQ(listRequests(), 2u);
    ASSERT_EQ(screen->nameTexts.size(), 1u);
    EXPECT_EQ(screen->nameTexts[0]->text, "Bo");
}

TEST_F(ScoreList, AFailedRequestShowsTheFailureAndTheNextOpeningAsksAgain) {
    // Four failures: a refused connection on a closed port, a JSON object instead of an array, a
    // body that is not JSON, and status 500 with a valid "[]" body. The status alone makes the
    // last one fail.
    for (const char* reply : {"closed", "{}", "<html>oops</html>", "500"}) {
        SCOPED_TRACE(reply);
        server->clear();
        const std::string r = reply;
        if (r == "closed")
            score::OnlineConfig::setScoreHost("localhost:" + std::to_string(TestHttpsServer::closedPort()));
        else if (r == "500")
            server->route("/velora", Route(500, "[]"));
        else
            serve(r);
        openList();
        settle();
        EXPECT_TRUE(screen->loaded);
        EXPECT_EQ(screen->title->text, "Failed to Load Scores");
        EXPECT_NEAR(screen->title->x, 960 - screen->title->get_width() / 2, 1e-9);
        EXPECT_TRUE(screen->nameTexts.empty());
        // A failure leaves the cache null, so the next opening asks again.
        EXPECT_EQ(ScoreSubState::get_scoreList(), nullptr);
        host->closeSubState();
        step();
        // The real host is restored after each case, because the "closed" case pointed the client
        // elsewhere.
        score::OnlineConfig::setScoreHost(server->host());
    }
    // An empty array is a list: the heading and no rows.
    server->clear();
    serve("[]");
    openList();
    settle();
    EXPECT_EQ(screen->title->text, "Recent High Scores");
    EXPECT_TRUE(screen->nameTexts.empty());
    // An empty list is cached as an empty array, which is distinct from the null that a failure
    // leaves.
    ASSERT_NE(ScoreSubState::get_scoreList(), nullptr);
    EXPECT_TRUE(ScoreSubState::get_scoreList()->empty());
}

TEST_F(ScoreList, TwelveRowsFitTheScreen) {
    std::string json = "[";
    for (int i = 0; i < 30; ++i)
        json += std::string(i ? "," : "") + R"({"name":"p)" + std::to_string(i) + R"(","value":1})";
    serve(json + "]");
    openList();
    settle();
    // The names p0 to p29 are all distinct, so only the row limit cuts. That gives 12 rows, and
    // the last sits at 200 + 70 × 11 = 970.
    ASSERT_EQ(screen->nameTexts.size(), 12u);
    EXPECT_DOUBLE_EQ(screen->nameTexts.front()->y, 200);
    EXPECT_DOUBLE_EQ(screen->nameTexts.back()->y, 970);
    EXPECT_EQ(screen->nameTexts.back()->text, "p11");
    EXPECT_EQ(ScoreSubState::get_scoreList()->size(), 30u) << "the cache keeps every name";
}

TEST_F(ScoreList, LongNamesFromTheServerAreCutBeforeTheyAreLaidOut) {
    // Names of 100 KB and 1 MB: the rows show their first 32 characters, at
    // an ordinary row's cost, while the list keeps the entries as they came.
    for (std::size_t length : {std::size_t(100000), std::size_t(1000000)}) {
        SCOPED_TRACE(length);
        // Without this clear the second round would show the first round's cached list and never
        // fetch.
        ScoreSubState::clearCache();
        server->clear();
        std::string name;
        while (name.size() < length) name += "Velora Razizur ";
        name.resize(length);
        serve(R"([{"name":"Ada","value":1500},{"name":")" + name +
              R"(","value":7},{"name":"Bo","value":900}])");
        openList();
        settle();
        EXPECT_EQ(screen->title->text, "Recent High Scores");
        ASSERT_EQ(screen->nameTexts.size(), 3u);
        EXPECT_EQ(screen->nameTexts[0]->text, "Ada");
        // EXPECT_TRUE with == is used instead of EXPECT_EQ so that a failure prints the shown size
        // and not a megabyte string.
        EXPECT_TRUE(screen->nameTexts[1]->text == name.substr(0, 32))
            << screen->nameTexts[1]->text.size() << " bytes laid out";
        EXPECT_EQ(screen->nameTexts[2]->text, "Bo");
        EXPECT_EQ(screen->valueTexts[1]->text, "7");
        // Laid out as one line of 32 characters: on the screen with its value.
        EXPECT_LT(screen->nameTexts[1]->get_height(), 100);
        EXPECT_LE(screen->valueTexts[1]->x + screen->valueTexts[1]->get_width(), 1920);
        const auto list = ScoreSubState::get_scoreList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->size(), 3u);
        // The cache entry keeps the full-length name; only the shown text is cut.
        EXPECT_EQ((*list)[1].asRecord().find("name")->asString().size(), length);
        host->closeSubState();
        step();
    }
}

// A name or value too wide for its column is cut at a code point, as long
// as still fits: the name ends 100 pixels left of the value column, which
// ends on the screen. The other rows keep their layout.
TEST_F(ScoreList, TextsTooWideForTheirColumnAreCutToFit) {
    std::string wideLatin, wideFull;
    for (int i = 0; i < 32; ++i) {
        wideLatin += "W";
        wideFull += "\\uff37";  // FULLWIDTH LATIN CAPITAL LETTER W
    }
    struct Case {
        std::string name, value;  // JSON
        bool nameCut, valueCut;
    };
    // The flags give which of the middle row's texts must be cut. A wide name forces a cut, a wide
    // value forces a cut on its own, and twelve Ws fit whole.
    const Case cases[] = {
        {'"' + wideLatin + '"', "1650", true, false},
        {'"' + wideFull + '"', "1650", true, false},
        {'"' + wideLatin + '"', '"' + wideLatin + '"', true, true},
        {R"("Kestrel")", '"' + wideLatin + '"', false, true},
        {R"("WWWWWWWWWWWW")", "1650", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.value);
        // The cache is cleared per case so each case fetches its own reply.
        ScoreSubState::clearCache();
        serve(R"([{"name":"Ada","value":1500},{"name":)" + c.name + R"(,"value":)" + c.value +
              R"(},{"name":"Bo","value":900}])");
        openList();
        settle();
        ASSERT_EQ(screen->nameTexts.size(), 3u);
        // The raw middle entry is taken from the cache, so the shown texts can be compared with
        // the uncut nameOf and valueOf.
        const auto entry = (*ScoreSubState::get_scoreList())[1];
        double widest = 0, widestValue = 0;
        for (const auto& n : screen->nameTexts) widest = std::max(widest, n->get_width());
        for (const auto& v : screen->valueTexts) widestValue = std::max(widestValue, v->get_width());
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            const auto& n = screen->nameTexts[row];
            const auto& v = screen->valueTexts[row];
            EXPECT_DOUBLE_EQ(n->x, 480);
            // The value column follows the widest name as shown, after any cut.
            EXPECT_DOUBLE_EQ(v->x, 480 + widest + 100);
            EXPECT_LE(v->x + v->get_width(), 1920) << "the value column ends on the screen";
        }
        EXPECT_EQ(screen->nameTexts[0]->text, "Ada");
        EXPECT_EQ(screen->valueTexts[2]->text, "900");
        // The middle row: the shown texts cut at a code point, or whole.
        const struct {
            std::shared_ptr<orb::text::OrbText> text;
            std::string whole;
            bool cut;
        } parts[] = {{screen->nameTexts[1], ScoreSubState::nameOf(entry), c.nameCut},
                     {screen->valueTexts[1], ScoreSubState::valueOf(entry), c.valueCut}};
        for (const auto& p : parts) {
            SCOPED_TRACE(p.whole);
            const std::string& shown = p.text->text;
            const auto length = runtime::Utf8::length(shown);
            // The shown text must be the first `length` characters of the whole, counted in code
            // points by Utf8::sub.
            EXPECT_EQ(shown, runtime::Utf8::sub(p.whole, 0, static_cast<long>(length))) << "a start of it";
            // The shown text is shorter than the whole exactly when a cut is expected.
            EXPECT_EQ(length < runtime::Utf8::length(p.whole), p.cut);
            EXPECT_GT(length, 0u);
            if (!p.cut) continue;
            // One more character would not fit: the name would reach the
            // value column, the value would take more than half the room.
            auto longer = orb::text::OrbText::make(
                0.0, 0.0, -1.0, runtime::Utf8::sub(p.whole, 0, static_cast<long>(length + 1)));
            // The font file follows the font the row was drawn in, so a name drawn in MOBO is
            // measured in MOBO, at size 50.
            longer->setFormat(std::string(p.text->_font == "MOBO" ? "assets/fonts/MOBO.otf"
                                                                  : "assets/fonts/Blippo Black.otf"),
                              50, -1);
            const double room =
                p.text == screen->nameTexts[1] ? 1920 - 480 - 100 - widestValue : (1920 - 480 - 100) / 2.0;
            EXPECT_LE(p.text->get_width(), room);
            EXPECT_GT(longer->get_width(), room);
        }
        host->closeSubState();
        step();
    }
}

TEST_F(ScoreList, AReplyOverItsBoundFailsToLoad) {
    // Three names of 1 MB: more than the client reads of a list.
    const std::string entry = R"({"name":")" + std::string(1000000, 'm') + R"(","value":1})";
    // Three entries of about 1 MB each, so the reply runs past 3 MB.
    serve("[" + entry + "," + entry + "," + entry + "]");
    openList();
    settle();
    EXPECT_TRUE(screen->loaded);
    EXPECT_EQ(screen->title->text, "Failed to Load Scores");
    EXPECT_TRUE(screen->nameTexts.empty());
    // An oversize reply counts as a failure: nothing is cached.
    EXPECT_EQ(ScoreSubState::get_scoreList(), nullptr);
}

TEST_F(ScoreList, ANameTheHeadingFontCannotShowIsDrawnInTheOtherFont) {
    const auto font = ScoreSubState::nameFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->get_fontName(), "Blippo Black");
    // The empty text contains no character the font lacks, so it counts as covered.
    EXPECT_TRUE(ScoreSubState::covers(font, ""));
    EXPECT_TRUE(ScoreSubState::covers(font, "Velora Razizur"));
    EXPECT_FALSE(ScoreSubState::covers(font, "Velora\xE6\x97\xA5"));
    EXPECT_FALSE(ScoreSubState::covers(font, "\xF0\x9F\x98\x80")) << "outside the basic plane";
    // A null font covers nothing, not even plain ASCII.
    EXPECT_FALSE(ScoreSubState::covers(nullptr, "a"));

    serve(R"([{"name":"Velora\u65e5","value":5},{"name":"Bo","value":6}])");
    openList();
    settle();
    ASSERT_EQ(screen->nameTexts.size(), 2u);
    // Only the name switches to MOBO; its value and the other row stay in Blippo Black.
    EXPECT_EQ(screen->nameTexts[0]->_font, "MOBO");
    EXPECT_EQ(screen->valueTexts[0]->_font, "Blippo Black");
    EXPECT_EQ(screen->nameTexts[1]->_font, "Blippo Black");
}

TEST_F(ScoreList, BackWhileLoadingClosesAndTheLateReplyStillFillsTheCache) {
    // The 0.3-second delay makes the reply arrive after the screen is closed.
    server->route("/velora", Route(200, R"([{"name":"Late","value":1}])").delayed(0.3));
    openList();
    // A weak_ptr watches the screen without keeping it alive.
    const std::weak_ptr<ScoreSubState> weak = screen;
    // A click on the back button.
    const double bx = screen->back->x + screen->back->get_width() / 2;
    const double by = screen->back->y + screen->back->get_height() / 2;
    // The pointer moves first, and a step lets the hover register before the click.
    mouseMove(bx, by);
    step();
    // A button under the pointer loses the 0.7 fade it has at rest.
    EXPECT_DOUBLE_EQ(screen->back->alpha, 1) << "under the pointer";
    click(bx, by);
    step();
    EXPECT_EQ(host->subState, nullptr);
    // The reply is not in yet, so nothing is cached at the close.
    EXPECT_EQ(ScoreSubState::get_scoreList(), nullptr);
    // The fixture's strong reference is dropped so the weak_ptr can expire once nothing else holds
    // the screen.
    screen = nullptr;

    settleOnlineRequests();
    ASSERT_NE(ScoreSubState::get_scoreList(), nullptr);
    EXPECT_EQ(names(*ScoreSubState::get_scoreList()), (std::vector<std::string>{"Late"}));
    EXPECT_TRUE(weak.expired()) << "the reply let go of the closed screen";

    openList();
    // The cache filled by the late reply serves this opening at once.
    EXPECT_EQ(screen->title->text, "Recent High Scores");
    ASSERT_EQ(screen->nameTexts.size(), 1u);
}

// A click or tap on the back arrow whose press and release both come
// between two steps closes the screen like a slower one.
TEST_F(ScoreList, AQuickClickOrTapOnTheBackArrowCloses) {
    serve(R"([{"name":"Ada","value":5}])");
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "tap" : "click");
        openList();
        settle();
        const double bx = screen->back->x + screen->back->get_width() / 2;
        const double by = screen->back->y + screen->back->get_height() / 2;
        if (touch) {
            // Touches are tested when the mouse is not over the button.
            mouseMove(bx, 0);
            step();
            // Touch id 3 begins and ends before the next step.
            touchBegin(3, bx, by);
            touchEnd(3, bx, by);
        } else {
            mouseMove(bx, by);
            step();
            mouseDown(bx, by);
            mouseUp(bx, by);
        }
        // Three steps let the press and release be handled and the close take effect.
        steps(3);
        EXPECT_EQ(host->subState, nullptr);
        // A screen left open is closed, so the next round starts from a clean host.
        if (host->subState) host->closeSubState();
        steps(2);
    }
}

TEST_F(ScoreList, IsMadeByItsClassName) {
    const auto* type = runtime::Type::byName("menu.ScoreSubState");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->canCreate());
    // A newly made screen starts its own request, so a reply is served for it.
    serve("[]");
    auto made = std::dynamic_pointer_cast<ScoreSubState>(type->createInstance());
    ASSERT_NE(made, nullptr);
    // The instance shows loading without open(), so the request starts when the object is made.
    EXPECT_EQ(made->title->text, "Loading Scores...");
    // The request is allowed to end before the screen is destroyed.
    settleOnlineRequests();
    made->destroy();
}

}  // namespace
