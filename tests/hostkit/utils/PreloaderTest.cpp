/*
 * Tests the Preloader, which loads the libraries named through Assets::libraryPaths and any
 * AssetLibrary objects added to it. It reports progress as bytes loaded against one total over all
 * of them. Failures of a library or an asset go to onError and errors(), and their lines are
 * written to stderr with control characters escaped. Loading carries on after a failure, so
 * onComplete still fires once. A termination signal instead stops loading and withholds
 * completion. The fixture registers the test asset classes and unloads every library afterwards,
 * because the Assets registry is global and would otherwise carry over between tests.
 */
#include "hostkit/utils/Preloader.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AssetFixtures.h"
#include "hostkit/app/Application.h"
#include "hostkit/utils/AssetLibrary.h"
#include "hostkit/utils/Assets.h"
#include "native/sdl/Events.h"
#include "native/sdl/Video.h"

namespace {

using hostkit::utils::AssetLibrary;
using hostkit::utils::Assets;
using hostkit::utils::Preloader;

// Collects every progress pair, error text and completion a Preloader emits, so a test can compare
// the whole sequence after load returns.
struct Recorder {
    std::vector<std::pair<int, int>> progress;
    std::vector<std::string> errors;
    int completions = 0;
    void attach(Preloader& p) {
        // The lambdas capture this, so the Recorder must outlive every emission. Each test keeps
        // it in the same scope as its Preloader and calls load there.
        p.onProgress.add([this](int l, int t) { progress.emplace_back(l, t); });
        p.onComplete.add([this] { ++completions; });
        p.onError.add([this](const std::string& e) { errors.push_back(e); });
    }
};

class PreloaderTest : public ::testing::Test {
protected:
    void SetUp() override { assettest::registerAssets(); }
    void TearDown() override {
        // Clearing libraryPaths as well stops a manifest path written by one test from being found
        // by a later one.
        for (const auto& n : Assets::libraryNames()) Assets::unloadLibrary(n);
        Assets::libraryPaths.clear();
    }
    assettest::TempDir dir;
};

TEST_F(PreloaderTest, ProgressIsWeightedBySizeAndCompletionComes) {
    // The total sums every entry's size, preloaded or not: a is 300, b takes the default 100 and c
    // is 600, giving 1000. Progress after each asset, in manifest order, is 300, 400 and 1000.
    Assets::libraryPaths["default"] = dir.write("default.json", R"({"assets": [
        {"id": "a", "path": "a.png", "type": "IMAGE", "size": 300, "className": "__ASSET__test_images_red_png", "preload": true},
        {"id": "b", "path": "b.wav", "type": "SOUND", "className": "__ASSET__test_sounds_beep_wav"},
        {"id": "c", "path": "c.wav", "type": "SOUND", "size": 600, "className": "__ASSET__test_sounds_beep_wav", "preload": true}]})");
    Preloader p;
    Recorder r;
    r.attach(p);
    p.addLibraryName("default");
    p.load();
    EXPECT_EQ(r.progress, (std::vector<std::pair<int, int>>{{300, 1000}, {400, 1000}, {1000, 1000}}));
    EXPECT_EQ(r.completions, 1);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_TRUE(p.complete());
    // The library is registered by its name, and preloaded assets are kept.
    auto lib = Assets::getLibrary("default");
    ASSERT_NE(lib, nullptr);
    // Two lookups return the same pointer because the preloaded image is kept in the library. b
    // was not preloaded, so each getBytes returns a new object and the pointers differ.
    EXPECT_EQ(lib->getImage("a"), lib->getImage("a"));
    EXPECT_NE(lib->getBytes("b"), lib->getBytes("b"));
}

// Libraries added as objects load before named ones, whatever the call order. first's 50 bytes
// come before two's 150 even though "two" was added earlier, and both count toward one total of
// 200.
TEST_F(PreloaderTest, LibrariesThenNamesAcrossOneTotal) {
    auto first = AssetLibrary::loadFromFile(dir.write("one.json", R"({"assets": [
        {"id": "x", "path": "x", "type": "BINARY", "size": 50, "className": "__ASSET__test_sounds_beep_wav"}]})"));
    Assets::libraryPaths["two"] = dir.write("two.json", R"({"assets": [
        {"id": "y", "path": "y", "type": "BINARY", "size": 150, "className": "__ASSET__test_sounds_beep_wav"}]})");
    Preloader p;
    Recorder r;
    r.attach(p);
    p.addLibraryName("two");
    p.addLibrary(first);
    p.load();
    EXPECT_EQ(r.progress, (std::vector<std::pair<int, int>>{{50, 200}, {200, 200}}));
    EXPECT_EQ(r.completions, 1);
}

TEST_F(PreloaderTest, FailuresAreReportedAndCompletionStillComes) {
    // The manifest is cut off mid-entry and so fails to parse. "missing" has no entry in
    // libraryPaths. "ok" parses, but its one preloaded asset names a class that does not exist.
    // That gives three errors in that order.
    Assets::libraryPaths["default"] = dir.write("bad.json", "{ \"assets\": [ {\"id\": 1");
    Assets::libraryPaths["ok"] = dir.write("ok.json", R"({"assets": [
        {"id": "ghost", "path": "g.png", "type": "IMAGE", "className": "NoSuchClass", "preload": true}]})");
    Preloader p;
    Recorder r;
    r.attach(p);
    p.addLibraryName("default");
    p.addLibraryName("missing");
    p.addLibraryName("ok");
    p.load();
    EXPECT_EQ(r.completions, 1);
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_NE(r.errors[0].find("bad.json: not valid JSON"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[1].find("no manifest path for the library \"missing\""), std::string::npos)
        << r.errors[1];
    EXPECT_NE(r.errors[2].find("NoSuchClass"), std::string::npos) << r.errors[2];
    // Only "ok" adds to the total, with its single entry at the default size of 100. The two
    // failed libraries add nothing and emit no progress.
    EXPECT_EQ(r.progress, (std::vector<std::pair<int, int>>{{100, 100}}));
    // A library whose manifest failed is not registered. One that loaded, even with a failing
    // asset, is registered.
    EXPECT_EQ(Assets::getLibrary("default"), nullptr);
    EXPECT_NE(Assets::getLibrary("ok"), nullptr);
}

// Texts of a manifest reach a line escaped: a type, a class name and a path
// that hold a terminal's escapes (a cleared screen, a new window title, a
// colour) cannot drive it.
TEST_F(PreloaderTest, ManifestTextsInALineAreEscaped) {
    Assets::libraryPaths["types"] =
        dir.write("types.json", R"({"assets": [{"path": "a.png", "type": "\u001b[2J"}]})");
    Assets::libraryPaths["classes"] = dir.write(
        "classes.json",
        R"({"assets": [{"id": "c", "type": "IMAGE", "preload": true, "className": "\u001b]0;T\u0007"}]})");
    Assets::libraryPaths["paths"] =
        dir.write("paths.json",
                  R"({"assets": [{"id": "p", "type": "IMAGE", "preload": true, "path": "\u001b[31m.png"}]})");
    Preloader p;
    for (const char* name : {"types", "classes", "paths"}) p.addLibraryName(name);
    ::testing::internal::CaptureStderr();
    p.load();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    EXPECT_EQ(err.find('\a'), std::string::npos) << err;
    // The escape byte is written as the four characters \x1b, and BEL as \a.
    EXPECT_NE(err.find("unknown type \"\\x1b[2J\""), std::string::npos) << err;
    EXPECT_NE(err.find("no class named \"\\x1b]0;T\\a\""), std::string::npos) << err;
    // The path is joined to the manifest's folder before it is escaped, so the directory prefix
    // appears as written and only the file name carries the escape.
    EXPECT_NE(err.find("cannot read \"" + dir.path().string() + "/\\x1b[31m.png\""), std::string::npos)
        << err;
    // Three newlines means exactly one line for each library's failing asset. No line is broken by
    // an embedded control character.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
}

// One fault of an asset is one line, however often the asset is asked for:
// the preloader's for a preloaded asset, the first lookup's for another; a
// different fault of the same asset later is news again.
TEST_F(PreloaderTest, EachFaultOfAnAssetIsWrittenOnce) {
    // heart has a fractional size and is preloaded, so the preloader reports it. later also has a
    // fractional size but is not preloaded, so its fault shows on the first lookup. file has
    // nothing on disk yet. good loads each time, for comparison.
    Assets::libraryPaths["default"] = dir.write("default.json", R"({"assets": [
        {"id": "heart", "type": "IMAGE", "size": 12.5, "preload": true,
         "className": "__ASSET__test_images_red_png"},
        {"id": "later", "path": "later.png", "type": "IMAGE", "size": 1.5},
        {"id": "file", "path": "file.png", "type": "IMAGE"},
        {"id": "good", "type": "IMAGE", "preload": true, "className": "__ASSET__test_images_red_png"}]})");
    const std::string heart =
        "asset \"heart\" is left out: its \"size\" must be a whole number of bytes, not 12.5";
    const std::string later =
        "asset \"later\" is left out: its \"size\" must be a whole number of bytes, not 1.5";
    Preloader p;
    p.addLibraryName("default");
    ::testing::internal::CaptureStderr();
    p.load();
    // Only heart's fault is written during load, with the "Preloader: " prefix. later's fault does
    // not show yet.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Preloader: " + heart + "\n");

    ::testing::internal::CaptureStderr();
    // Three rounds of lookups write later's fault once, under the "Assets: " prefix, and write
    // heart's not at all.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Assets::getImage("heart", false), nullptr);
        EXPECT_EQ(Assets::getImage("later", false), nullptr);
        EXPECT_NE(Assets::getImage("good", false), nullptr);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Assets: " + later + "\n");

    // A file that is missing, then one that is no image: two faults, a line
    // each, and then it loads.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Assets::getImage("file", false), nullptr);
    EXPECT_EQ(Assets::getImage("file", false), nullptr);
    // Replacing a missing file with one that is not an image changes the fault, so a second line
    // is written. Repeating the same fault writes nothing.
    dir.write("file.png", "not a PNG");
    EXPECT_EQ(Assets::getImage("file", false), nullptr);
    EXPECT_EQ(Assets::getImage("file", false), nullptr);
    dir.write("file.png", assettest::tinyPng());
    // With a valid PNG the asset loads, so an earlier failed lookup does not block later ones.
    EXPECT_NE(Assets::getImage("file", false), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    // The first line is the cannot-read fault. A second line with the same asset prefix follows
    // for the decode fault.
    EXPECT_EQ(err.rfind("Assets: asset \"file\": cannot read", 0), 0u) << err;
    EXPECT_NE(err.find("\nAssets: asset \"file\": "), std::string::npos) << err;
}

// A program that ends on a library's failure with its own message has the
// preloader write nothing of it; onError and errors() still have it.
TEST_F(PreloaderTest, ALibraryFailureCanBeLeftToTheProgramToWrite) {
    Assets::libraryPaths["default"] = dir.write("bad.json", "{ \"assets\": [ {\"id\": 1");
    Assets::libraryPaths["ok"] = dir.write("ok.json", R"({"assets": [
        {"id": "ghost", "path": "g.png", "type": "IMAGE", "className": "NoSuchClass", "preload": true}]})");
    // The same two libraries run twice, once with writeLibraryFailures on and once off. Only the
    // line for "default"'s failure depends on the flag; the asset fault in "ok" is written both
    // times.
    for (bool write : {true, false}) {
        SCOPED_TRACE(write ? "written" : "left to the program");
        Preloader p;
        Recorder r;
        r.attach(p);
        p.writeLibraryFailures = write;
        p.addLibraryName("default");
        p.addLibraryName("ok");
        ::testing::internal::CaptureStderr();
        p.load();
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(r.errors.size(), 2u);
        EXPECT_EQ(p.errors(), r.errors);
        EXPECT_EQ(r.errors[0].rfind("the asset library \"default\" could not be loaded: ", 0), 0u)
            << r.errors[0];
        // The asset's failure is written either way.
        const std::string asset = "Preloader: " + r.errors[1] + "\n";
        // With the flag on, the library's line comes first because "default" is loaded before
        // "ok".
        EXPECT_EQ(err, write ? "Preloader: " + r.errors[0] + "\n" + asset : asset);
        EXPECT_EQ(r.completions, 1);
        // "ok" stays registered after a load, so it is unloaded here and the second round starts
        // without it.
        Assets::unloadLibrary("ok");
    }
}

// With nothing queued, load emits no progress but still fires onComplete once.
TEST_F(PreloaderTest, NothingToLoadStillCompletes) {
    Preloader p;
    Recorder r;
    r.attach(p);
    p.load();
    EXPECT_TRUE(r.progress.empty());
    EXPECT_EQ(r.completions, 1);
}

// An Application holds a preloader as soon as it is constructed, and loading it with nothing
// queued completes at once.
TEST_F(PreloaderTest, TheApplicationHasOneFromTheStart) {
    hostkit::app::Application app;
    ASSERT_NE(app.preloader, nullptr);
    int done = 0;
    app.preloader->onComplete.add([&] { ++done; });
    app.preloader->load();
    EXPECT_EQ(done, 1);
}

// A termination signal that arrives while assets load stops the loading
// after the asset at hand: nothing more is made, no completion starts the
// game, and the quit stays queued for the main loop to end the program.
TEST_F(PreloaderTest, ATerminationSignalStopsTheLoading) {
    native::sdl::Video::ensure();  // the platform notes SIGTERM from here on
    // a, b and c are 10 bytes each, and d in "more" takes the default 100, so the total over both
    // libraries is 130.
    Assets::libraryPaths["default"] = dir.write("default.json", R"({"assets": [
        {"id": "a", "path": "a", "type": "BINARY", "size": 10, "className": "__ASSET__test_sounds_beep_wav", "preload": true},
        {"id": "b", "path": "b", "type": "BINARY", "size": 10, "className": "__ASSET__test_sounds_beep_wav", "preload": true},
        {"id": "c", "path": "c", "type": "BINARY", "size": 10, "className": "__ASSET__test_sounds_beep_wav", "preload": true}]})");
    Assets::libraryPaths["more"] = dir.write("more.json", R"({"assets": [
        {"id": "d", "path": "d", "type": "BINARY", "className": "__ASSET__test_sounds_beep_wav", "preload": true}]})");
    Preloader p;
    Recorder r;
    r.attach(p);
    // Raising SIGTERM once the first asset is counted should leave progress at 10 of 130, with no
    // later step.
    p.onProgress.add([](int loaded, int) {
        if (loaded == 10) ::raise(SIGTERM);
    });
    p.addLibraryName("default");
    p.addLibraryName("more");
    p.load();

    EXPECT_EQ(r.progress, (std::vector<std::pair<int, int>>{{10, 130}}));
    EXPECT_EQ(r.completions, 0);
    EXPECT_TRUE(p.stopped());
    EXPECT_FALSE(p.complete());
    // Neither library reports itself loaded: "default" stopped after its first asset and "more"
    // was never reached. Both are still registered, so getLibrary returns non-null here.
    EXPECT_FALSE(Assets::getLibrary("default")->loaded());
    EXPECT_FALSE(Assets::getLibrary("more")->loaded());
    EXPECT_TRUE(native::sdl::Events::quitPending());  // still there for the main loop
    int quits = 0;
    // Polling takes the pending quit as one Quit event, so the next Preloader starts with no
    // signal waiting.
    native::sdl::Events::poll([&quits](const native::sdl::WindowEvent& e) {
        if (e.type == native::sdl::WindowEvent::Type::Quit) ++quits;
    });
    EXPECT_EQ(quits, 1);

    // A later load, with no signal waiting, goes to its end.
    Preloader again;
    Recorder r2;
    r2.attach(again);
    again.addLibraryName("default");
    again.load();
    EXPECT_EQ(r2.completions, 1);
    EXPECT_FALSE(again.stopped());
}

}  // namespace
