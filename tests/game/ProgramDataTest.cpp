// The program finds its data from its own folder, whatever the working
// folder: in the build tree and under an installed prefix. Without a
// readable manifest it ends with a clear message and a non-zero exit, never
// a game without its assets. Each run starts the real program in a software
// window on SDL's dummy video driver with a probe (probe/FrameProbe.cpp)
// that ends it (exit 0) at its 30th frame with the picture, so a run that
// reaches the game ends by itself and shows what it drew.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/ApplicationMain.h"
#include "runtime/Dynamic.h"
#include "runtime/Json.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePaths.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using game::ApplicationMain;

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Outcome {
    int exitCode = -1000;  // -1000: killed after the time limit
    bool shown = false;    // the probe's frame was reached
    std::string err;
    int width = 0, height = 0;
    std::string rgb;  // the picture, 3 bytes a pixel
    std::array<int, 3> at(int x, int y) const {
        const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
        if (x >= width || y >= height || i + 2 >= rgb.size()) return {-1, -1, -1};
        return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
                static_cast<unsigned char>(rgb[i + 2])};
    }
};

// The lines of standard error that hold `text`.
std::vector<std::string> linesWith(const std::string& err, const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) lines.push_back(line);
    return lines;
}

// A binary PPM ("P6", as the probe writes it).
void readPicture(const fs::path& path, Outcome& out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> out.width >> out.height >> maxValue) || magic != "P6") return;
    in.get();
    out.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProgramData : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "elsewhere");
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs `program` with the working folder root/elsewhere (no data there)
    // and `options` on its command line after the one for a software window.
    // With `terminateAfter`, the program gets SIGTERM as soon as its
    // standard error holds that text, and then has 30 s to end.
    Outcome run(const fs::path& program, const std::string& terminateAfter = "",
                std::vector<std::string> options = {}) {
        const fs::path frame = root / "frame.ppm";
        const fs::path errFile = root / "stderr.txt";
        fs::remove(frame);
        std::vector<std::string> env;
        std::string asan = "ASAN_OPTIONS=";
        for (char** e = environ; *e; ++e) {
            const std::string v(*e);
            if (v.rfind("ASAN_OPTIONS=", 0) == 0) {
                asan = v + ":";
            } else if (v.rfind("LD_PRELOAD=", 0) != 0 && v.rfind("SDL_VIDEODRIVER=", 0) != 0) {
                env.push_back(v);
            }
        }
        // In a sanitizer build the probe comes before the sanitizer's runtime.
        env.push_back(asan + "verify_asan_link_order=0");
        env.push_back("LD_PRELOAD=" + orbtest::builtPath(ORB_FRAME_PROBE));
        env.push_back("ORB_PROBE_FRAME=30");
        env.push_back("ORB_PROBE_SHOT=" + frame.string());
        env.push_back("SDL_VIDEODRIVER=dummy");
        env.push_back("ORB_HUGE_PAGES=0");
        std::vector<char*> envp;
        for (auto& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string path = program.string();
        std::string software = "--window-hardware=false";
        std::vector<char*> argv = {path.data(), software.data()};
        for (std::string& o : options) argv.push_back(o.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, (root / "elsewhere").c_str());
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        Outcome out;
        const int started = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0) {
            ADD_FAILURE() << "cannot start " << path;
            return out;
        }
        int status = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool terminated = false;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (!terminateAfter.empty() && !terminated &&
                readAll(errFile).find(terminateAfter) != std::string::npos) {
                kill(pid, SIGTERM);
                terminated = true;
                deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            }
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                out.err = readAll(errFile);
                return out;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        out.shown = fs::exists(frame);
        out.err = readAll(errFile);
        if (out.shown) readPicture(frame, out);
        return out;
    }

    // A prefix made by the project's own install step.
    fs::path install(const std::string& name) {
        const fs::path prefix = root / name;
        fs::remove_all(prefix);
        const std::string command = "'" + orbtest::builtPath(ORB_CMAKE) + "' --install '" +
                                    orbtest::builtPath(ORB_BUILD_DIR) + "' --prefix '" + prefix.string() +
                                    "' > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return prefix;
    }

    fs::path root = orbtest::scratchDir("program-data");
};

// A run that reached the title screen with its images, not a half-drawn game
// (a bare gradient with the texts): exit 0, no asset that failed to load, and
// in the 854 x 480 window the menu's light panel, the light "High Scores"
// button and a red heart, where a game without its images has the purple of
// its gradient.
void expectTheTitleScreen(const Outcome& r, const std::string& where) {
    EXPECT_EQ(r.exitCode, 0) << where << "\n" << r.err;
    ASSERT_TRUE(r.shown) << where << "\n" << r.err;
    EXPECT_EQ(r.err.find("could not be"), std::string::npos) << where << "\n" << r.err;
    EXPECT_EQ(r.err.find("cannot read"), std::string::npos) << where << "\n" << r.err;
    ASSERT_EQ(r.width, 854) << where;
    ASSERT_EQ(r.height, 480) << where;
    struct P {
        int x, y;
        int minR, maxR, minG, maxG, minB, maxB;
    };
    const P probes[] = {
        {330, 200, 200, 255, 200, 255, 200, 255},  // the menu's panel
        {520, 280, 200, 255, 200, 255, 200, 255},
        {760, 80, 200, 255, 200, 255, 200, 255},  // the "High Scores" button
        {366, 36, 200, 255, 0, 110, 0, 140},      // a heart
    };
    for (const P& p : probes) {
        const auto c = r.at(p.x, p.y);
        EXPECT_TRUE(c[0] >= p.minR && c[0] <= p.maxR && c[1] >= p.minG && c[1] <= p.maxG && c[2] >= p.minB &&
                    c[2] <= p.maxB)
            << where << ": (" << p.x << ", " << p.y << ") is " << c[0] << " " << c[1] << " " << c[2];
    }
}

TEST_F(ProgramData, TheBuiltProgramRunsFromAnotherFolder) {
    expectTheTitleScreen(run(ORB_VELORA), "build tree");
}

TEST_F(ProgramData, AnInstalledPrefixRunsFromAnotherFolder) {
    const fs::path prefix = install("prefix");
    ASSERT_TRUE(fs::exists(prefix / "bin" / "velora"));
    ASSERT_TRUE(fs::exists(prefix / "share" / ApplicationMain::kShareName / "manifest" / "default.json"));
    expectTheTitleScreen(run(prefix / "bin" / "velora"), "installed");
}

// Window sizes the game cannot use still start it, in the 854 x 480 window,
// with a line on standard error for each: one the display refuses (SDL opens
// nothing over 16384 pixels), and one below 1.
TEST_F(ProgramData, AWindowSizeTheGameCannotUseStartsItAtTheUsualSize) {
    struct C {
        std::vector<std::string> options;
        std::string says;
    };
    const C cases[] = {
        {{"--window-width=32767", "--window-height=32767"},
         "Window: the display cannot open a window of 32767 x 32767 pixels (Could not open the window: "
         "Window "
         "is too large.); it opens at 854 x 480\n"},
        {{"--window-height=99999"}, "Window: the display cannot open a window of 854 x 99999 pixels"},
        {{"--window-width=-5"},
         "Command line: --window-width=-5 is not used: -5 is no window width (at least 1 pixel), so the "
         "window opens 854 pixels wide\n"},
    };
    for (const C& c : cases) {
        const std::string where = c.options.back();
        const Outcome r = run(ORB_VELORA, "", c.options);
        expectTheTitleScreen(r, where);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << where << "\n" << r.err;
    }
}

// A manifest that is missing or cannot be read ends the program with the
// reason on standard error and a non-zero exit, before any frame.
TEST_F(ProgramData, WithoutAReadableManifestTheProgramEndsWithTheReason) {
    const fs::path prefix = install("prefix");
    const fs::path manifest = prefix / "share" / ApplicationMain::kShareName / "manifest" / "default.json";
    struct C {
        const char* name;
        void (*spoil)(const fs::path& manifest);
        const char* says;
    };
    const C cases[] = {
        {"no data", [](const fs::path& m) { fs::remove_all(m.parent_path().parent_path()); },
         "The game's data cannot be found: there is no manifest/default.json in "},
        {"a link to /dev/zero",
         [](const fs::path& m) {
             fs::remove(m);
             fs::create_symlink("/dev/zero", m);
         },
         "default.json: cannot read the asset manifest (not a regular file)"},
        {"a folder",
         [](const fs::path& m) {
             fs::remove(m);
             fs::create_directories(m);
         },
         "default.json: cannot read the asset manifest (it is a folder, not a file)"},
        // In the program's own words: where, and what was expected there.
        {"not JSON", [](const fs::path& m) { std::ofstream(m) << "{\"assets\": [\n  {\"id\": 1,,"; },
         "default.json: not valid JSON: at line 2, column 12, a key in double quotes was expected; found "
         "','"},
    };
    for (const C& c : cases) {
        install("prefix");
        c.spoil(manifest);
        const Outcome r = run(prefix / "bin" / "velora");
        EXPECT_NE(r.exitCode, 0) << c.name << "\n" << r.err;
        EXPECT_NE(r.exitCode, -1000) << c.name << ": still running after 60 s\n" << r.err;
        EXPECT_FALSE(r.shown) << c.name;
        // One line tells the reason, the fatal error's, beside the box.
        const auto lines = linesWith(r.err, c.says);
        ASSERT_EQ(lines.size(), 1u) << c.name << "\n" << r.err;
        EXPECT_EQ(lines[0].rfind("Error: ", 0), 0u) << c.name << "\n" << r.err;
    }
}

// A program that lies deep down (3,000 characters of folders) and finds no
// data: its one line quotes each folder it looked in cut, as every outside
// text is, instead of a line of thousands of bytes.
TEST_F(ProgramData, TheLineOfDataNotFoundCutsEachFolderItNames) {
    fs::path deep = root;
    while (deep.string().size() < 3000) deep /= std::string(100, 'd');
    fs::create_directories(deep / "bin");
    const fs::path program = deep / "bin" / "velora";
    // The same program by another name (its folder is the one the system
    // started it from), or a copy where the scratch folder is on another disk.
    std::error_code linked;
    fs::create_hard_link(ORB_VELORA, program, linked);
    if (linked) fs::copy_file(ORB_VELORA, program);
    const Outcome r = run(program);
    EXPECT_NE(r.exitCode, 0) << r.err;
    EXPECT_NE(r.exitCode, -1000) << "still running after 60 s\n" << r.err;
    const auto lines = linesWith(r.err, "The game's data cannot be found");
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_LT(lines[0].size(), 1000u) << lines[0];
    // A folder of n characters shows its first 200 and the count of the rest.
    auto cut = [](const std::string& folder) {
        return folder.substr(0, 200) + "\u2026 (" + std::to_string(folder.size() - 200) + " more characters)";
    };
    const std::string bin = (deep / "bin").string() + "/";
    const std::string share = (deep / "share" / ApplicationMain::kShareName).string() + "/";
    EXPECT_EQ(lines[0], "Error: The game's data cannot be found: there is no manifest/default.json in " +
                            cut(bin) + " nor in " + cut(share) +
                            ". Run the program from its build folder or from an installed prefix (cmake "
                            "--install).");
}

// One bad value of an asset's entry is one line, however often the game
// asks for the asset (the hearts are made three times over): what is wrong
// and that the asset is left out. The game runs on without it.
TEST_F(ProgramData, ABadAssetEntryIsOneLine) {
    const fs::path prefix = install("prefix");
    const fs::path manifest = prefix / "share" / ApplicationMain::kShareName / "manifest" / "default.json";
    runtime::Dynamic doc = runtime::Json::parse(readAll(manifest));
    bool found = false;
    for (const runtime::Dynamic& entry : doc["assets"].asArray()) {
        if (entry["id"].toString() != "assets/images/heart.png") continue;
        entry.asRecord().set("size", 12.5);
        found = true;
    }
    ASSERT_TRUE(found);
    std::ofstream(manifest) << runtime::Json::stringify(doc);
    const Outcome r = run(prefix / "bin" / "velora");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.shown) << r.err;
    const auto lines = linesWith(r.err, "heart.png");
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(
        lines[0],
        "Preloader: asset \"assets/images/heart.png\" is left out: its \"size\" must be a whole number of "
        "bytes, not 12.5");
}

// Each argument the game does not take is one line naming it as ignored,
// and a width beyond 32 bits is too large, not "no whole number"; the
// settings the game takes get no line. The game starts all the same.
TEST_F(ProgramData, EachArgumentTheGameDoesNotTakeIsOneLine) {
    struct C {
        std::string arg;
        std::vector<std::string> says;  // in the line that starts "Command line: <arg> "
    };
    const C cases[] = {
        {"--window-width=99999999999999999999",
         {"leaves width unset", "is too large (at most 2147483647)", "854 pixels wide"}},
        {"--help",
         {"is ignored", "--window-<option>=<value>", "width", "scoreHost=<value>", "caFile=<value>"}},
        {"-window-width=1000", {"is ignored", "as in --window-width=1000"}},
        {"window-width=1000", {"is ignored", "as in --window-width=1000"}},
        {"level=3", {"is ignored", "there is no setting \"level\""}},
    };
    std::vector<std::string> options;
    for (const C& c : cases) options.push_back(c.arg);
    // The online settings, which the game takes (none sends anything before
    // the title screen).
    for (const char* s : {"scoreHost=localhost:8443", "itchHost=localhost:8443", "caFile=/nonexistent/ca.pem",
                          "requestTimeout=15"})
        options.emplace_back(s);
    const Outcome r = run(ORB_VELORA, "", options);
    expectTheTitleScreen(r, "arguments");
    for (const C& c : cases) {
        SCOPED_TRACE(c.arg);
        const auto lines = linesWith(r.err, "Command line: " + c.arg + " ");
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_EQ(lines[0].rfind("Command line: " + c.arg + " ", 0), 0u) << lines[0];
        for (const std::string& word : c.says) EXPECT_NE(lines[0].find(word), std::string::npos) << lines[0];
    }
    EXPECT_EQ(linesWith(r.err, "Command line: ").size(), std::size(cases)) << r.err;
}

// SIGTERM while the assets load ends the program then, through its normal
// exit with 128 + 15, not after the load. The manifest here lists thousands of images that
// each read a 60 MiB file (within the bound of an image) and fail to decode:
// a load of minutes.
TEST_F(ProgramData, ATerminationSignalWhileLoadingEndsTheProgram) {
    const fs::path prefix = install("prefix");
    const fs::path data = prefix / "share" / ApplicationMain::kShareName;
    const fs::path blank = data / "blank.png";
    std::ofstream(blank).close();
    fs::resize_file(blank, std::uintmax_t(60) << 20);
    {
        std::ofstream m(data / "manifest" / "default.json");
        m << R"({"rootPath": "..", "assets": [)";
        for (int i = 0; i < 20000; ++i)
            m << (i ? "," : "") << R"({"id": "b)" << i
              << R"(", "path": "blank.png", "type": "IMAGE", "preload": true})";
        m << "]}";
    }
    const Outcome r = run(prefix / "bin" / "velora", "Preloader: asset \"b3\"");
    ASSERT_NE(r.exitCode, -1000) << "still loading 30 s after SIGTERM\n" << r.err.substr(0, 2000);
    EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
    EXPECT_NE(r.err.find("Preloader: loading stopped, the program is asked to end"), std::string::npos)
        << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
    EXPECT_EQ(r.err.find("Preloader: asset \"b19999\""), std::string::npos);  // the load did not run out
    EXPECT_FALSE(r.shown);                                                    // and the game never started
}

TEST(ProgramDataFolder, BesideTheProgramThenUnderShare) {
    const fs::path root = orbtest::scratchDir("data-folder");
    fs::remove_all(root);
    auto put = [&](const fs::path& dir) {
        fs::create_directories(dir / "manifest");
        std::ofstream(dir / "manifest" / "default.json") << "{}";
    };
    put(root / "build");
    put(root / "both" / "bin");
    put(root / "both" / "share" / ApplicationMain::kShareName);
    put(root / "prefix" / "share" / ApplicationMain::kShareName);
    fs::create_directories(root / "prefix" / "bin");
    fs::create_directories(root / "none" / "bin");
    // Present but not a file: found, so that reading it says what is wrong.
    fs::create_directories(root / "folder" / "bin" / "manifest" / "default.json");

    const std::string r = root.string();
    struct C {
        std::string program;
        std::string data;
    };
    const C cases[] = {
        {r + "/build/", r + "/build/"},
        {r + "/build", r + "/build/"},
        {r + "/both/bin/", r + "/both/bin/"},
        {r + "/prefix/bin/", r + "/prefix/share/velora-razizur/"},
        {r + "/none/bin/", ""},
        {r + "/folder/bin/", r + "/folder/bin/"},
    };
    for (const C& c : cases) EXPECT_EQ(ApplicationMain::dataFolder(c.program), c.data) << c.program;
    fs::remove_all(root);
}

}  // namespace
