// How the program ends, on the test display with a real GL window: an error
// that leaves the main loop goes through the fatal-error path with its text,
// after the window and what draws into it are gone in order; SIGINT and
// SIGTERM end the real program through the same teardown as a closed window,
// with 128 + the signal's number and the save written; so does the loss of
// the display connection (an X server of the test's own, killed under the
// program), with its one line on standard error and its own exit code; and
// a game started with its standard descriptors closed ends the same way. Each
// case runs in a child process, because the program's end ends the process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/ApplicationMain.h"
#include "hostkit/app/Application.h"
#include "hostkit/app/FrameHooks.h"
#include "hostkit/system/System.h"
#include "native/sdl/Video.h"
#include "orb/util/OrbSharedObject.h"
#include "runtime/Dynamic.h"
#include "runtime/Exception.h"
#include "runtime/Serializer.h"
#include "runtime/Unserializer.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePaths.h"
#include "tests/support/Unavailable.h"
#include "tests/support/net/TestHttpsServer.h"
#include "tests/support/x11/OwnXServer.h"
#include "tests/support/x11/ServerWindow.h"

extern char** environ;

namespace {

using hostkit::system::System;
namespace fs = std::filesystem;

// The game's whole start over the source tree's manifest, with a frame hook
// that throws in frame `frame`. The error box is kept off the test display
// (its text goes to standard error), as it is on a machine without one.
void gameThatThrowsIn(int frame) {
    const char* argv[] = {"velora", nullptr};
    System::run(1, argv, [frame] {
        hostkit::app::FrameHooks::add([frame] {
            static int frames = 0;
            if (++frames < frame) return;
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            throw runtime::Exception("fault in frame " + std::to_string(frame));
        });
        game::ApplicationMain::create(runtime::Dynamic::record({{"rootPath", ORB_SOURCE_DIR}}));
    });
    std::exit(0);  // not reached: the error ends the program
}

TEST(ExitPathDeathTest, AnErrorLeavingTheMainLoopEndsThroughTheFatalErrorPath) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Early (the loading screen drawing) and late (the game's first screen).
    for (int frame : {3, 90}) {
        SCOPED_TRACE(frame);
        EXPECT_EXIT(gameThatThrowsIn(frame), ::testing::ExitedWithCode(255),
                    "Error: fault in frame " + std::to_string(frame));
    }
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The frame at which the probe marks the run: well past the loading screen,
// in the game's first state (the title menu over the play field).
constexpr int kPlayFrame = 60;

struct Ending {
    bool played = false;  // the mark of the run's frame came before the end
    int status = -1;      // the wait status; -1 when it did not end in time
    std::string err;      // its standard error
};

// Waits for the child `pid`, which marks a frame of its run with the file
// `mark` and writes its standard error to `log`. Once the mark is there,
// `end` ends the run (a signal to the program, its X server killed); then
// the child's wait status. The two limits are only against a hang: 60 s to
// reach the frame, 30 s to end.
Ending endOnceMarked(pid_t pid, const fs::path& mark, const fs::path& log, const std::function<void()>& end) {
    Ending out;
    // Waits until the program ends (true) or, first, `stop` holds or the
    // time is up (false).
    auto ended = [&](std::chrono::seconds limit, auto stop) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline && !stop()) {
            if (::waitpid(pid, &out.status, WNOHANG) == pid) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    if (ended(std::chrono::seconds(60), [&] { return fs::exists(mark); })) {
        out.err = readAll(log);  // it ended before its frame of play
        return out;
    }
    out.played = fs::exists(mark);
    if (!out.played || (end(), !ended(std::chrono::seconds(30), [] { return false; }))) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        out.status = -1;
    }
    out.err = readAll(log);
    return out;
}

// How a launcher starts the program, beyond its environment.
struct Start {
    // Descriptors of 0, 1 and 2 closed when it starts.
    std::vector<int> closed;
    // Standard output and error a pipe whose reader has gone, as a log
    // collector that ended before the game leaves them.
    bool outputToClosedPipe = false;
    std::vector<std::string> args;
};

// The real program, started in the source tree with its standard error in
// `dir`, the frame probe preloaded and the variables of `extraEnv` ("NAME=value",
// each replacing the environment's own); ended by `end` once the probe has
// marked frame kPlayFrame.
Ending runVelora(const fs::path& dir, const std::vector<std::string>& extraEnv,
                 const std::function<void(pid_t)>& end, const Start& start = {}) {
    const fs::path log = dir / "stderr.txt", mark = dir / "played";
    auto replaced = [&](const std::string& v) {
        for (const std::string& e : extraEnv)
            if (v.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0) return true;
        return false;
    };
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=";
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        if (v.rfind("ASAN_OPTIONS=", 0) == 0)
            asan = v + ":";
        else if (v.rfind("LD_PRELOAD=", 0) != 0 && !replaced(v))
            env.push_back(v);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // In a sanitizer build the probe comes before the sanitizer's runtime.
    env.push_back(asan + "verify_asan_link_order=0");
    env.push_back("LD_PRELOAD=" + orbtest::builtPath(ORB_FRAME_PROBE));
    env.push_back("ORB_PROBE_FRAME=" + std::to_string(kPlayFrame));
    env.push_back("ORB_PROBE_MARK=" + mark.string());
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    std::vector<std::string> args = {VELORA_PROGRAM};
    args.insert(args.end(), start.args.begin(), start.args.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(ORB_SOURCE_DIR) != 0) ::_exit(120);
        if (!std::freopen(log.c_str(), "w", stderr)) ::_exit(121);
        for (int fd : start.closed) ::close(fd);
        // As a shell starts it: SIGPIPE at its default action, whatever this
        // test process does with it (its HTTPS server ignores it).
        ::signal(SIGPIPE, SIG_DFL);
        if (start.outputToClosedPipe) {
            int ends[2];
            if (::pipe(ends) != 0) ::_exit(125);
            ::close(ends[0]);
            ::dup2(ends[1], 1);
            ::dup2(ends[1], 2);
            ::close(ends[1]);
        }
        ::execve(VELORA_PROGRAM, argv.data(), envp.data());
        ::_exit(122);
    }
    return endOnceMarked(pid, mark, log, [&] { end(pid); });
}

// The game's save slot as the program finds it (README, Save files): a file
// that holds a record, and which file it is (replacing the file whole makes
// a new one).
struct SavedSlot {
    runtime::Dynamic record;  // null when there is no file or it holds no record
    ino_t file = 0;
};

fs::path gameSavePath() { return fs::path(std::getenv("XDG_DATA_HOME")) / "Tarnwick" / "VeloraRazizur.sol"; }

SavedSlot readSlot(const fs::path& path) {
    SavedSlot slot;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return slot;
    slot.file = st.st_ino;
    try {
        slot.record = runtime::Unserializer::run(readAll(path));
    } catch (const std::exception&) {
    }
    return slot;
}

// The text of a save holding the record, in a form other than the one the
// game writes: a field "zero" written "i0", where the game's writer puts
// "z". A flush writes only a text other than the one it read, so the game
// writes this save again at its exit though its record did not change.
std::string saveTextToBeWrittenAgain(const runtime::Dynamic& record) {
    std::string text = runtime::Serializer::run(record);
    text.insert(text.size() - 1, "y4:zeroi0");  // before the record's end, "g"
    return text;
}

// A save that the game reads at its start and writes nothing into before its
// end: the debugger's window settings are there already, so its first start
// does not write them, and a field of the test's own. Its exit writes it
// again (saveTextToBeWrittenAgain).
SavedSlot seedGameSave() {
    const fs::path path = gameSavePath();
    fs::create_directories(path.parent_path());
    const runtime::Dynamic record = runtime::Dynamic::record(
        {{"windowSettings", runtime::Dynamic::array({false})}, {"exitTest", "kept"}});
    std::ofstream(path) << saveTextToBeWrittenAgain(record);
    return readSlot(path);
}

// The game's save was written again at the end (a new file) and still holds
// what it held.
void expectSaveWrittenAgain(const SavedSlot& before) {
    const SavedSlot after = readSlot(gameSavePath());
    EXPECT_NE(after.file, 0u) << "the save is gone";
    EXPECT_NE(after.file, before.file) << "the save was not written at the end";
    EXPECT_EQ(after.record["exitTest"].toString(), "kept");
    EXPECT_EQ(after.record["zero"], runtime::Dynamic(0));
}

// The run reached its frame of play, and then exited with `code` of its own
// accord within 30 s of `after` (what ended it), instead of being killed.
void expectExited(const Ending& end, int code, const char* after) {
    ASSERT_TRUE(end.played) << "the program ended, or did not show frame " << kPlayFrame << " within 60 s\n"
                            << end.err;
    ASSERT_NE(end.status, -1) << "still running 30 s after " << after << "\n" << end.err;
    ASSERT_TRUE(WIFEXITED(end.status)) << "ended by signal " << WTERMSIG(end.status) << "\n" << end.err;
    EXPECT_EQ(WEXITSTATUS(end.status), code) << end.err;
}

// The run ended by the termination signal `signal`, as the program ends a
// closed window: exit code 128 + the signal's number.
void expectEndedBySignal(const Ending& end, int signal) { expectExited(end, 128 + signal, "the signal"); }

TEST(ExitPath, ATerminationSignalEndsTheRunningGameCleanlyWith128PlusItsNumber) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const fs::path dir = orbtest::scratchDir("velora-exit-" + std::to_string(signal));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const SavedSlot seeded = seedGameSave();
        const Ending end = runVelora(dir, {}, [signal](pid_t pid) { ::kill(pid, signal); });
        fs::remove_all(dir);
        ASSERT_NO_FATAL_FAILURE(expectEndedBySignal(end, signal));
        for (const char* fault : {"Sanitizer", "runtime error", "Error:"})
            EXPECT_EQ(end.err.find(fault), std::string::npos) << end.err;
        expectSaveWrittenAgain(seeded);
    }
}

// A game whose standard output and error are a pipe whose reader has gone
// (`velora 2>&1 | head -1` once head has ended, a log collector that ended
// first) cannot write its lines: the one at its start (an argument it
// ignores) and the one of a failed request in the run (the itch user
// lookup, to a port where nothing listens). They are dropped, the game
// runs on, and SIGTERM ends it with 143 and its save written.
TEST(ExitPath, AGameWhoseOutputIsAPipeWithNoReaderRunsOnAndEndsWithItsSaveWritten) {
    const std::string refused = "localhost:" + std::to_string(orbtest::TestHttpsServer::closedPort());
    const fs::path dir = orbtest::scratchDir("velora-closed-pipe");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const SavedSlot seeded = seedGameSave();
    Start start;
    start.outputToClosedPipe = true;
    start.args = {"--ignored-by-the-game"};
    const Ending end = runVelora(
        dir, {"ITCHIO_API_KEY=exit-test-key", "VELORA_ITCH_HOST=" + refused, "VELORA_SCORE_HOST=" + refused},
        [](pid_t pid) { ::kill(pid, SIGTERM); }, start);
    fs::remove_all(dir);
    ASSERT_NO_FATAL_FAILURE(expectEndedBySignal(end, SIGTERM));
    expectSaveWrittenAgain(seeded);
}

// The record the game holds, read from a save in the form the game writes
// it, so that an exit has nothing to write unless the file changed; and a
// save that another program (another copy of the game) writes.
runtime::Dynamic heldRecord() {
    return runtime::Dynamic::record(
        {{"windowSettings", runtime::Dynamic::array({false})}, {"exitTest", "held"}});
}
runtime::Dynamic othersRecord() {
    return runtime::Dynamic::record(
        {{"windowSettings", runtime::Dynamic::array({false})}, {"exitTest", "another program's"}});
}

// An outside change to the game's save: what another program does to the
// file while the game is at its title, whether the exit writes the file
// again, whether the file then holds the other program's save (else the
// game's record), and the end of the save's line on standard error after
// "Save file <path>" (no line when empty).
struct OutsideChange {
    const char* name;
    void (*change)(const std::string& path);
    bool writtenAgain;
    bool holdsOthers;
    const char* line;
};

void PrintTo(const OutsideChange& c, std::ostream* out) { *out << c.name; }

// Each change while the real game runs with its save unchanged, then
// SIGTERM: the game ends with 143, and the file holds the game's record
// again where it no longer held a save (emptied in place, as a crashed tool
// or a sync client may leave it; deleted; written over with bytes that are
// no save); the game's own file left alone and a save that another program
// wrote meanwhile are not written, and have no line. One test each, as each
// runs the game.
struct ExitAfterOutsideChange : ::testing::TestWithParam<OutsideChange> {};

TEST_P(ExitAfterOutsideChange, LeavesTheSlotHoldingTheGamesRecordOrTheNewerSave) {
    const OutsideChange& c = GetParam();
    const std::string path = gameSavePath().string();
    const fs::path dir = orbtest::scratchDir("velora-unchanged");
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_directories(gameSavePath().parent_path());
    std::ofstream(path) << runtime::Serializer::run(heldRecord());
    SavedSlot changed;
    const Ending end = runVelora(dir, {}, [&](pid_t pid) {
        c.change(path);
        changed = readSlot(path);
        ::kill(pid, SIGTERM);
    });
    fs::remove_all(dir);
    ASSERT_NO_FATAL_FAILURE(expectEndedBySignal(end, SIGTERM));
    EXPECT_EQ(readSlot(path).file != changed.file, c.writtenAgain) << "a file written at the exit, or none";
    EXPECT_EQ(readAll(path), runtime::Serializer::run(c.holdsOthers ? othersRecord() : heldRecord()));
    const std::size_t line = end.err.find("Save file ");
    EXPECT_EQ(line == std::string::npos ? "" : end.err.substr(line),
              *c.line ? "Save file " + path + c.line + "\n" : "")
        << end.err;
}

INSTANTIATE_TEST_SUITE_P(
    ExitPath, ExitAfterOutsideChange,
    ::testing::Values(
        OutsideChange{"Emptied", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }, true, false,
                      " was emptied by another program; it is written again"},
        OutsideChange{"Deleted", [](const std::string& p) { fs::remove(p); }, true, false, ""},
        OutsideChange{"OverwrittenWithBytesThatAreNoSave",
                      [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "no save"; }, true,
                      false, " was changed by another program; it is replaced"},
        OutsideChange{"LeftAlone", [](const std::string&) {}, false, false, ""},
        OutsideChange{"ReplacedByAnotherProgramsSave",
                      [](const std::string& p) {
                          std::ofstream(p + ".new") << runtime::Serializer::run(othersRecord());
                          fs::rename(p + ".new", p);
                      },
                      false, true, ""}),
    [](const ::testing::TestParamInfo<OutsideChange>& info) { return std::string(info.param.name); });

// What the descriptor `fd` of the process `pid` is open on ("/dev/null",
// "socket:[N]"); empty when it is closed.
std::string openOn(pid_t pid, int fd) {
    std::error_code closed;
    const fs::path target =
        fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), closed);
    return closed ? "" : target.string();
}

// A launcher that starts the game with standard error closed (`velora 2>&-`),
// or with all three standard descriptors closed, leaves their numbers free.
// The game opens them on /dev/null before anything else, also across its
// restart for huge pages, so its display connection does not take fd 2: the
// line of the request that fails at the title (the itch user lookup, to a
// port where nothing listens) goes nowhere instead of into the X protocol
// stream, and SIGTERM still ends the game with 143 and its save written.
TEST(ExitPath, AGameStartedWithItsStandardDescriptorsClosedKeepsThemOffItsDisplay) {
    orbtest::OwnXServer server;
    if (server.display().empty()) ORB_UNAVAILABLE() << "no X server (Xvfb) could be started";
    const std::string refused = "localhost:" + std::to_string(orbtest::TestHttpsServer::closedPort());
    const std::vector<std::string> env = {"DISPLAY=" + server.display(), "ITCHIO_API_KEY=exit-test-key",
                                          "VELORA_ITCH_HOST=" + refused, "VELORA_SCORE_HOST=" + refused};
    for (const std::vector<int>& closed : {std::vector<int>{2}, std::vector<int>{0, 1, 2}}) {
        SCOPED_TRACE(closed.size() == 1 ? "standard error closed" : "all three closed");
        const fs::path dir = orbtest::scratchDir("velora-closed-" + std::to_string(closed.size()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const SavedSlot seeded = seedGameSave();
        Start start;
        start.closed = closed;
        std::vector<std::string> on(3);
        const Ending end = runVelora(
            dir, env,
            [&](pid_t pid) {
                for (int fd : closed) on[fd] = openOn(pid, fd);
                ::kill(pid, SIGTERM);
            },
            start);
        fs::remove_all(dir);
        ASSERT_NO_FATAL_FAILURE(expectEndedBySignal(end, SIGTERM));
        for (int fd : closed) EXPECT_EQ(on[fd], "/dev/null") << "fd " << fd;
        expectSaveWrittenAgain(seeded);
    }
}

// The exit code of a lost display connection, as the README names it
// (hostkit::app::Application::kDisplayLostExitCode).
constexpr int kDisplayLostExitCode = 74;

// The one line a lost display connection gives, for the display of that name.
std::string lostLine(const std::string& display) {
    return "The connection to the X display \"" + display + "\" was lost; the program ends\n";
}

// What a run ended by the loss of its display shows: exit code 74, the line
// naming the display as the last one on standard error and no other word of
// the loss (Xlib's own "X connection to ... broken", a second report), and
// nothing the sanitizers or the fatal-error path say.
void expectEndedByLostDisplay(const Ending& end, const std::string& display) {
    ASSERT_NO_FATAL_FAILURE(expectExited(end, kDisplayLostExitCode, "its X server was killed"));
    const std::string line = lostLine(display);
    EXPECT_TRUE(end.err.size() >= line.size() &&
                end.err.compare(end.err.size() - line.size(), line.size(), line) == 0)
        << end.err;
    std::size_t reports = 0;
    for (std::size_t at = end.err.find("was lost"); at != std::string::npos;
         at = end.err.find("was lost", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << end.err;
    for (const char* fault : {"X connection", "XIO", "Sanitizer", "runtime error", "Error:"})
        EXPECT_EQ(end.err.find(fault), std::string::npos) << end.err;
}

constexpr const char* kSlotCompany = "OrbExitTest";

// A program of the engine's own in its main loop on `display`: a 320 x 200
// window (GL or software), and a save slot that holds a score no write has
// stored yet. Frame 30 is marked with the file `mark`. It ends as its loop
// ends (System::exit), or as its display's loss ends it.
[[noreturn]] void programWithASlot(const std::string& display, bool hardware, const std::string& slotName,
                                   const fs::path& mark) {
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    // A copy of this process with video started already would share its
    // connection.
    if (native::sdl::Video::ready()) ::_exit(123);
    hostkit::app::Application app;
    app.meta.set("company", kSlotCompany);
    app.meta.set("file", "LostDisplay");
    auto slot = orb::util::OrbSharedObject::getLocal(slotName);
    slot->data.asRecord().set("score", 4200);
    auto window = app.createWindow(runtime::Dynamic::record(
        {{"width", 320},
         {"height", 200},
         {"title", "lost display"},
         {"context", runtime::Dynamic::record({{"hardware", hardware}, {"background", 0x203040}})}}));
    int frames = 0;
    hostkit::app::FrameHooks::add([&frames, mark] {
        if (++frames != 30) return;
        const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) ::close(fd);
    });
    System::exit(app.exec());
    ::_exit(124);  // not reached: the exit ends the process
}

TEST(ExitPath, ALostDisplayEndsAProgramInItsMainLoopWithItsSlotsWritten) {
    // The GL draws through Mesa's GLX, a software window through SDL's own
    // X calls: both on the one connection the loss ends.
    for (bool hardware : {true, false}) {
        SCOPED_TRACE(hardware ? "GL window" : "software window");
        const std::string slotName = hardware ? "gl" : "software";
        const fs::path dir = orbtest::scratchDir(std::string("lost-display-") + slotName);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path slotFile = fs::path(std::getenv("XDG_DATA_HOME")) / kSlotCompany / (slotName + ".sol");
        fs::remove(slotFile);
        orbtest::OwnXServer server;
        if (server.display().empty()) ORB_UNAVAILABLE() << "no X server (Xvfb) could be started";
        const fs::path log = dir / "stderr.txt", mark = dir / "looping";
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (!std::freopen(log.c_str(), "w", stderr)) ::_exit(121);
            programWithASlot(server.display(), hardware, slotName, mark);
        }
        const Ending end = endOnceMarked(pid, mark, log, [&] { server.kill(); });
        fs::remove_all(dir);
        expectEndedByLostDisplay(end, server.display());
        const SavedSlot slot = readSlot(slotFile);
        EXPECT_NE(slot.file, 0u) << "the slot was not written";
        EXPECT_EQ(slot.record["score"].toNumber(), 4200);
    }
}

TEST(ExitPath, ALostDisplayEndsTheRunningGameWithItsSaveWritten) {
    orbtest::OwnXServer server;
    if (server.display().empty()) ORB_UNAVAILABLE() << "no X server (Xvfb) could be started";
    const fs::path dir = orbtest::scratchDir("velora-lost-display");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const SavedSlot seeded = seedGameSave();
    const Ending end = runVelora(dir, {"DISPLAY=" + server.display()}, [&](pid_t) { server.kill(); });
    fs::remove_all(dir);
    expectEndedByLostDisplay(end, server.display());
    expectSaveWrittenAgain(seeded);
}

// The running game's window destroyed by another X client: the next request
// on it fails, and the program ends as on a lost display, with one line
// naming the display and the error, its save written and exit code 74,
// instead of Xlib's report of the failed request and exit(1).
TEST(ExitPath, AWindowDestroyedByAnotherClientEndsTheGameWithItsSaveWritten) {
    orbtest::OwnXServer server;
    if (server.display().empty()) ORB_UNAVAILABLE() << "no X server (Xvfb) could be started";
    const fs::path dir = orbtest::scratchDir("velora-window-destroyed");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const SavedSlot seeded = seedGameSave();
    int destroyed = 0;
    const Ending end = runVelora(dir, {"DISPLAY=" + server.display()}, [&](pid_t pid) {
        destroyed = orbtest::destroyServerWindows(server.display(), "Velora Razizur");
        if (!destroyed) ::kill(pid, SIGKILL);
    });
    fs::remove_all(dir);
    ASSERT_TRUE(!end.played || destroyed == 1) << "no window of the game's title on the display";
    ASSERT_NO_FATAL_FAILURE(expectExited(end, kDisplayLostExitCode, "its window was destroyed"));
    // The last line, and the only one of the error.
    const std::string start =
        "The X display \"" + server.display() + "\" refused a request of the program (Bad";
    const std::size_t at = end.err.rfind(start);
    ASSERT_NE(at, std::string::npos) << end.err;
    EXPECT_TRUE(at == 0 || end.err[at - 1] == '\n') << end.err;
    const std::string last = end.err.substr(at);
    EXPECT_EQ(std::count(last.begin(), last.end(), '\n'), 1) << end.err;
    const std::string ending = "); the program ends\n";
    EXPECT_TRUE(last.size() > ending.size() &&
                last.compare(last.size() - ending.size(), ending.size(), ending) == 0)
        << end.err;
    EXPECT_EQ(end.err.find("refused a request"), at + start.find("refused a request")) << end.err;
    EXPECT_NE(last.find(", on the program's window 0x"), std::string::npos) << end.err;
    for (const char* fault : {"X Error", "failed request", "Sanitizer", "runtime error", "Error:"})
        EXPECT_EQ(end.err.find(fault), std::string::npos) << end.err;
    expectSaveWrittenAgain(seeded);
}

// A save past the file-size limit (ulimit -f, set on the running game as
// prlimit does): the program ignores SIGXFSZ, so the exit's write fails with
// EFBIG instead of killing it. The failure has its one line, the temporary
// file goes, the old save stays as it was, and the exit code is SIGTERM's.
TEST(ExitPath, ASaveBeyondTheFileSizeLimitFailsWithItsLineAndKeepsTheOldFile) {
    const fs::path dir = orbtest::scratchDir("velora-file-size");
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A save larger than the limit, and a limit well above what standard
    // error (a file here too) takes.
    constexpr rlim_t kLimit = 64 * 1024;
    const fs::path path = gameSavePath();
    fs::create_directories(path.parent_path());
    std::ofstream(path) << saveTextToBeWrittenAgain(
        runtime::Dynamic::record({{"windowSettings", runtime::Dynamic::array({false})},
                                  {"exitTest", "kept"},
                                  {"padding", std::string(2 * kLimit, 'p')}}));
    const SavedSlot seeded = readSlot(path);
    const std::string seededText = readAll(path);
    const Ending end = runVelora(dir, {}, [](pid_t pid) {
        const rlimit small{kLimit, kLimit};
        if (::prlimit(pid, RLIMIT_FSIZE, &small, nullptr) != 0) ::kill(pid, SIGKILL);
        ::kill(pid, SIGTERM);
    });
    fs::remove_all(dir);
    ASSERT_NO_FATAL_FAILURE(expectEndedBySignal(end, SIGTERM));
    const std::string line = "Save file " + path.string() + " could not be written: File too large\n";
    EXPECT_NE(end.err.find(line), std::string::npos) << end.err;
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << "left behind: " << entry.path();
    const SavedSlot after = readSlot(path);
    EXPECT_EQ(after.file, seeded.file) << "the save was replaced";
    EXPECT_EQ(readAll(path), seededText);
}

}  // namespace
