// The line a failed online request writes: the address shown as host and
// path only, the secrets it names blanked wherever they stand, one line
// whatever the texts hold, and written through the engine's log when the
// result is handed over on the main thread.
#include "game/score/FailureReport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/score/Handover.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"

namespace {

using score::FailureReport;
using score::Handover;

TEST(FailureReport, ShowsTheHostAndPathOnly) {
    struct Case {
        const char* url;
        const char* shown;
    };
    const Case cases[] = {
        {"https://scores.example/velora", "scores.example/velora"},
        {"https://localhost:8443/velora/token", "localhost:8443/velora/token"},
        {"https://localhost:8443/velora?from=2026-11-01%2009%3A05%3A07", "localhost:8443/velora"},
        {"https://host/a#frag?x=1", "host/a"},
        {"https://user:pass@host:1/p", "host:1/p"},
        {"https://host/p@q", "host/p@q"},
        {"https://host", "host"},
        {"not a url?key=abc", "not a url"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(FailureReport::shownAddress(c.url), c.shown);
    }
}

// `text`, `n` copies of `c`, then `after`. Appended, since gcc 12 reports
// a false out-of-bounds copy for a long run joined to literals with +.
std::string withRun(std::string text, std::size_t n, char c, std::string_view after) {
    text.append(n, c);
    text.append(after);
    return text;
}

TEST(FailureReport, ALineNamesTheRequestWhereAndWhyAndNoSecret) {
    struct Case {
        const char* what;
        std::string url;
        std::string reason;
        std::vector<std::string> secrets;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"plain",
         "https://h:1/velora?from=x",
         "Http Error #404",
         {},
         "Score list request to h:1/velora failed: Http Error #404"},
        {"a secret in the reason",
         "https://h/velora",
         "bad token tok-123 seen",
         {"tok-123"},
         "Score list request to h/velora failed: bad token [hidden] seen"},
        {"every occurrence",
         "https://h/velora",
         "k k=k",
         {"k"},
         "Score list request to h/velora failed: [hidden] [hidden]=[hidden]"},
        {"one secret within another",
         "https://h/velora",
         "proof abc123 token abc",
         {"abc", "abc123"},
         "Score list request to h/velora failed: proof [hidden] token [hidden]"},
        {"an empty secret blanks nothing",
         "https://h/velora",
         "Connection closed",
         {""},
         "Score list request to h/velora failed: Connection closed"},
        {"a secret in the address",
         "https://key-9@h/key-9",
         "EOF",
         {"key-9"},
         "Score list request to h/[hidden] failed: EOF"},
        {"line breaks in the reason",
         "https://h/velora",
         "first\r\nsecond\tthird\x7F",
         {},
         "Score list request to h/velora failed: first\\r\\nsecond\\tthird\\x7f"},
        {"a terminal's escape and bytes that are no UTF-8",
         "https://h/velora",
         "\x1b]0;T\a\x1b[2J \xFF\xC3",
         {},
         "Score list request to h/velora failed: \\x1b]0;T\\a\\x1b[2J \\xff\\xc3"},
        {"a line break in the host",
         "https://a\nb/velora",
         "Invalid URL",
         {},
         "Score list request to a\\nb/velora failed: Invalid URL"},
        {"a long reply is cut, after its secrets are blanked",
         "https://h/velora",
         withRun(withRun("", 199, 'x', "tok-123"), 1000, 'y', ""),
         {"tok-123"},
         withRun("Score list request to h/velora failed: ", 199, 'x', "[\u2026 (1007 more characters)")},
        {"a secret with a line break",
         "https://h/velora",
         "got key\nX: 1 back",
         {"key\nX: 1"},
         "Score list request to h/velora failed: got [hidden] back"},
        {"text beyond ASCII stays",
         "https://h/velora",
         "Zo\xC3\xAB",
         {},
         "Score list request to h/velora failed: Zo\xC3\xAB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FailureReport::line("Score list request", c.url, c.reason, c.secrets), c.line);
    }
}

TEST(FailureReport, TheLineIsWrittenOnceOnTheMainThreadThroughTheLog) {
    ASSERT_TRUE(orb::OrbG::log);
    const auto main = std::this_thread::get_id();
    std::vector<std::string> lines;
    bool onMain = true;
    auto saved = orb::OrbG::log->_standardTraceFunction;
    orb::OrbG::log->_standardTraceFunction = [&](const std::string& text) {
        lines.push_back(text);
        onMain = onMain && std::this_thread::get_id() == main;
    };
    std::vector<std::optional<int>> values;
    auto failed =
        FailureReport::expect<std::optional<int>>([&](std::optional<int> v) { values.push_back(v); });
    auto fine = FailureReport::expect<std::optional<int>>([&](std::optional<int> v) { values.push_back(v); });
    std::thread([failed, fine] {
        failed->post({std::nullopt, std::string("Score token request to h/velora/token failed: EOF")});
        fine->post({7, std::nullopt});
    }).join();
    EXPECT_TRUE(lines.empty()) << "nothing is written before the hand-over";
    Handover::deliver();
    Handover::deliver();
    orb::OrbG::log->_standardTraceFunction = saved;
    EXPECT_EQ(lines, (std::vector<std::string>{"Score token request to h/velora/token failed: EOF"}));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(values, (std::vector<std::optional<int>>{std::nullopt, 7}));
}

// write() passes what it is given whole through runtime::shownLine, through
// the log and, before the engine has started, straight to standard error:
// a control byte that a caller left in a line cannot break it or reach the
// terminal.
TEST(FailureReport, AWrittenLineStaysOneLine) {
    const std::string given = "Score list request to h/velora failed: a\nb \x1b[2J\xFF";
    const std::string written = "Score list request to h/velora failed: a\\nb \\x1b[2J\\xff";
    ASSERT_TRUE(orb::OrbG::log);
    std::vector<std::string> lines;
    auto saved = orb::OrbG::log->_standardTraceFunction;
    orb::OrbG::log->_standardTraceFunction = [&](const std::string& text) { lines.push_back(text); };
    FailureReport::write(given);
    orb::OrbG::log->_standardTraceFunction = saved;
    EXPECT_EQ(lines, (std::vector<std::string>{written}));

    auto log = std::exchange(orb::OrbG::log, nullptr);
    ::testing::internal::CaptureStderr();
    FailureReport::write(given);
    const std::string err = ::testing::internal::GetCapturedStderr();
    orb::OrbG::log = log;
    EXPECT_EQ(err, written + "\n");
}

}  // namespace
