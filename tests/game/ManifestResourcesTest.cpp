// ManifestResources::init: the root path, the four fonts in the registry in
// their order, the manifest path of the library "default" and the preload
// lists; and the library that the preloader then loads from them resolves
// every asset id of the game to its kind.
#include "game/ManifestResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hostkit/graphics/Image.h"
#include "hostkit/text/Font.h"
#include "hostkit/utils/AssetLibrary.h"
#include "hostkit/utils/Assets.h"
#include "hostkit/utils/Bytes.h"
#include "hostkit/utils/Preloader.h"
#include "runtime/Dynamic.h"
#include "stagekit/text/Font.h"

namespace {

using game::ManifestResources;
using hostkit::utils::Assets;
using runtime::Dynamic;

// Fonts, the library "default" and its path are cleared both before and after each test, so every
// init starts with nothing registered.
class ManifestResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        stagekit::text::Font::unregisterAll();
        Assets::unloadLibrary("default");
        // The path entry is erased as well, because init writes it and the tests compare it
        // exactly.
        Assets::libraryPaths.erase("default");
    }
};

// Collects the registered font names in registry order, which lets a test check both the set of
// fonts and their order.
std::vector<std::string> registeredNames() {
    std::vector<std::string> names;
    for (const auto& f : stagekit::text::Font::enumerateFonts(false)) names.push_back(f->get_fontName());
    return names;
}

TEST_F(ManifestResourcesTest, WithoutAConfigurationTheRootIsTheWorkingFolder) {
    // Called with no configuration, init uses "./" as its root.
    ManifestResources::init();
    EXPECT_EQ(ManifestResources::rootPath, "./");
    EXPECT_EQ(Assets::libraryPaths["default"], "./manifest/default.json");
    // No library is registered yet: the preloader loads "default" by name.
    EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
    EXPECT_EQ(ManifestResources::preloadLibraryNames, std::vector<std::string>{"default"});
    EXPECT_EQ(registeredNames(),
              (std::vector<std::string>{"Blippo Black", "MOBO", "Nokia Cellphone FC Small", "Monsterrat"}));
    // Text fields find them by name.
    for (const char* name : {"Blippo Black", "MOBO", "Nokia Cellphone FC Small", "Monsterrat"}) {
        auto font = stagekit::text::Font::findRegistered(name);
        ASSERT_NE(font, nullptr) << name;
        // A nonzero result for 'A' shows that each font's glyph data is usable, not only that its
        // name is registered.
        EXPECT_NE(font->getGlyph(U'A'), 0) << name;
    }
}

// A root is taken only from a record whose rootPath is present, not null and not empty; in every
// other case the root is "./". A number becomes its text, and a slash is added only when missing.
// For example, "/opt/velora" gives "/opt/velora/" and the path
// "/opt/velora/manifest/default.json", while "data/" stays as it is.
TEST_F(ManifestResourcesTest, RootPathsFromTheConfiguration) {
    struct Case {
        const char* what;
        Dynamic config;
        const char* root;
    };
    const Case cases[] = {
        {"null", Dynamic(), "./"},
        {"a record without rootPath", Dynamic::record({{"other", "x"}}), "./"},
        {"rootPath null", Dynamic::record({{"rootPath", nullptr}}), "./"},
        {"rootPath empty", Dynamic::record({{"rootPath", ""}}), "./"},
        {"no slash at the end", Dynamic::record({{"rootPath", "/opt/velora"}}), "/opt/velora/"},
        {"a slash at the end", Dynamic::record({{"rootPath", "data/"}}), "data/"},
        {"a number", Dynamic::record({{"rootPath", 5}}), "5/"},
        {"not a record", Dynamic("rootPath"), "./"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the fixture's empty state, because init registers fonts and writes
        // the path every time it runs.
        reset();
        ManifestResources::init(c.config);
        EXPECT_EQ(ManifestResources::rootPath, c.root);
        EXPECT_EQ(Assets::libraryPaths["default"], std::string(c.root) + "manifest/default.json");
    }
}

// The library is loaded before init, so init hands over that same object rather than its name.
TEST_F(ManifestResourcesTest, ALibraryAlreadyRegisteredIsPreloadedAsItIs) {
    Assets::libraryPaths["default"] = ORB_SOURCE_DIR "/manifest/default.json";
    auto library = Assets::loadLibrary("default");
    ASSERT_NE(library, nullptr);
    ManifestResources::init(Dynamic::record({{"rootPath", ORB_SOURCE_DIR}}));
    ASSERT_EQ(ManifestResources::preloadLibraries.size(), 1u);
    EXPECT_EQ(ManifestResources::preloadLibraries[0], library);
    EXPECT_TRUE(ManifestResources::preloadLibraryNames.empty());
    // A second init starts its lists afresh.
    stagekit::text::Font::unregisterAll();
    ManifestResources::init(Dynamic::record({{"rootPath", ORB_SOURCE_DIR}}));
    EXPECT_EQ(ManifestResources::preloadLibraries.size(), 1u);
    EXPECT_EQ(registeredNames().size(), 4u);
}

TEST_F(ManifestResourcesTest, ThePreloaderLoadsTheLibraryAndEveryIdResolves) {
    ManifestResources::init(Dynamic::record({{"rootPath", ORB_SOURCE_DIR}}));
    hostkit::utils::Preloader preloader;
    // Both lists are given to the preloader, so the test passes whichever one init filled.
    for (const auto& lib : ManifestResources::preloadLibraries) preloader.addLibrary(lib);
    for (const auto& name : ManifestResources::preloadLibraryNames) preloader.addLibraryName(name);
    int completions = 0;
    preloader.onComplete.add([&] { ++completions; });
    preloader.load();
    // The completion callback must run exactly once.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(preloader.errors().empty()) << preloader.errors().front();
    auto library = Assets::getLibrary("default");
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->errors().empty()) << library->errors().front();
    // Equal loaded and total byte counts show that the whole library was counted as loaded.
    EXPECT_EQ(preloader.bytesLoaded(), preloader.bytesTotal());

    struct Image {
        const char* id;
        int width, height;
    };
    // Expected pixel sizes for three images, checked against the decoded images.
    for (const Image& i :
         {Image{"assets/images/velora.png", 519, 12824}, Image{"assets/images/back.png", 147, 145},
          Image{"assets/images/stars.png", 1920, 1080}}) {
        SCOPED_TRACE(i.id);
        auto image = Assets::getImage(i.id);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->get_width(), i.width);
        EXPECT_EQ(image->get_height(), i.height);
    }
    auto sound = Assets::getAudioBytes("assets/sounds/powerUp.wav");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->length(), 23112u);
    EXPECT_EQ(Assets::getAudioBytes("assets/sounds/powerup.wav"), nullptr) << "ids are case-sensitive";
    auto font =
        std::dynamic_pointer_cast<hostkit::text::Font>(Assets::getFont("assets/fonts/Blippo Black.otf"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name, "Blippo Black");

    // Every game id of the table resolves to its kind.
    int images = 0, sounds = 0, fonts = 0;
    // Ids outside "assets/" are skipped. The rest are sorted by prefix, and anything not under
    // images/ or sounds/ is expected to resolve as a font.
    for (const std::string& id : library->list()) {
        if (id.rfind("assets/", 0) != 0) continue;
        SCOPED_TRACE(id);
        if (id.rfind("assets/images/", 0) == 0) {
            EXPECT_NE(Assets::getImage(id), nullptr);
            ++images;
        } else if (id.rfind("assets/sounds/", 0) == 0) {
            EXPECT_NE(Assets::getAudioBytes(id), nullptr);
            ++sounds;
        } else {
            EXPECT_NE(Assets::getFont(id), nullptr);
            ++fonts;
        }
    }
    // These counts fix the table at 29 images, 6 sounds and 2 fonts, so adding or removing an
    // asset id means changing them.
    EXPECT_EQ(images, 29);
    EXPECT_EQ(sounds, 6);
    EXPECT_EQ(fonts, 2);
}

}  // namespace
