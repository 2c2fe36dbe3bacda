/*
 * Tests AssetLibrary, which reads a JSON manifest and builds images, bytes, text and fonts from
 * its entries, and Assets, the process-wide registry of named libraries with a cache. Entries with
 * a className are made by that registered class and never open their path. Other entries are read
 * from files under rootPath, which is resolved against the manifest's folder. A failed request
 * returns null with a reason in lastError, and preload failures gather in errors(). An unreadable
 * manifest, an unknown library type or an unlisted library name throw runtime::Exception. Size
 * bounds refuse oversize, sparse, device and pipe files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AssetFixtures.h"
#include "hostkit/graphics/Image.h"
#include "hostkit/text/Font.h"
#include "hostkit/utils/AssetLibrary.h"
#include "hostkit/utils/Assets.h"
#include "hostkit/utils/Bytes.h"
#include "runtime/Exception.h"
#include "runtime/Resources.h"
#include "tests/hostkit/PngBytes.h"
#include "tests/support/Unavailable.h"

namespace {

using hostkit::utils::AssetLibrary;
using hostkit::utils::Assets;
using hostkit::utils::AssetType;

// A library with embedded and file assets. The embedded entries' paths do not
// exist: their files must never be opened.
class Library : public ::testing::Test {
protected:
    // registerAssets defines the classes and resources that the className entries name. Each test
    // gets a fresh TempDir, so its files and manifest are its own.
    void SetUp() override {
        assettest::registerAssets();
        dir.write("files/pic.png", assettest::tinyPng());
        dir.write("files/broken.png", std::string("not a png"));
        dir.write("files/notes.txt", std::string("hello\nworld"));
        // The manifest sets up the failure cases. "notes" is TEXT, so an image request fails by
        // kind. "gone" has no file, "ghost" names an unregistered class, and "wrongClass" names
        // the sound class, which makes no image.
        path = dir.write("manifest/lib.json", R"({
            "name": "test", "rootPath": "../files",
            "assets": [
                {"id": "assets/images/red.png", "path": "missing/red.png", "type": "IMAGE",
                 "className": "__ASSET__test_images_red_png"},
                {"id": "assets/sounds/powerUp.wav", "path": "missing/beep.wav", "type": "SOUND",
                 "className": "__ASSET__test_sounds_beep_wav"},
                {"id": "assets/fonts/Blippo Black.otf", "path": "missing/face.otf", "type": "FONT",
                 "className": "__ASSET__test_fonts_face_otf"},
                {"id": "pic", "path": "pic.png", "type": "IMAGE"},
                {"id": "broken", "path": "broken.png", "type": "IMAGE"},
                {"id": "notes", "path": "notes.txt", "type": "TEXT"},
                {"id": "gone", "path": "gone.png", "type": "IMAGE"},
                {"id": "ghost", "path": "x.png", "type": "IMAGE", "className": "NoSuchClass"},
                {"id": "wrongClass", "path": "x.png", "type": "IMAGE", "className": "__ASSET__test_sounds_beep_wav"}
            ]})");
        // Loading succeeds even though "gone" and the embedded paths do not exist; problems with
        // entries surface only when an asset is requested.
        lib = AssetLibrary::loadFromFile(path);
    }

    assettest::TempDir dir;
    std::string path;
    std::shared_ptr<AssetLibrary> lib;
};

TEST_F(Library, EmbeddedAssetsComeFromTheirClasses) {
    EXPECT_EQ(lib->name(), "test");
    auto img = lib->getImage("assets/images/red.png");
    ASSERT_NE(img, nullptr);
    EXPECT_NE(dynamic_cast<assettest::RedImage*>(img.get()), nullptr);
    EXPECT_EQ(img->get_width(), 2);
    // 0xFFFF0000 is the first pixel as ARGB: alpha 255 and red 255, taken from the tinyPng row
    // 255,0,0,255.
    EXPECT_EQ(img->getPixel32(0, 0), 0xFFFF0000u);
    // Each request makes the asset anew.
    EXPECT_NE(lib->getImage("assets/images/red.png"), img);

    // The sound entry is built by BeepSound. Its data pointer equals the resource's, so the 12
    // embedded bytes are wrapped, not copied.
    auto sound = lib->getBytes("assets/sounds/powerUp.wav");
    ASSERT_NE(sound, nullptr);
    auto resource = runtime::Resources::get("__ASSET__:file___ASSET__test_sounds_beep_wav");
    ASSERT_TRUE(resource.has_value());
    EXPECT_EQ(sound->length(), assettest::beepBytes().size());
    EXPECT_EQ(sound->data(), resource->data());  // shared, not copied
    EXPECT_TRUE(sound->shared());

    // The font entry yields the registered FaceFont object, not a hostkit Font.
    auto font = lib->getFont("assets/fonts/Blippo Black.otf");
    ASSERT_NE(std::dynamic_pointer_cast<assettest::FaceFont>(font), nullptr);
}

TEST_F(Library, FileAssetsAreReadUnderTheRootPath) {
    // The manifest folder, rootPath and entry path are joined without normalising, so "/../" stays
    // in the result.
    EXPECT_EQ(lib->getPath("pic"), (dir.path() / "manifest").string() + "/../files/pic.png");
    auto img = lib->getImage("pic");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->get_width(), 2);
    EXPECT_EQ(lib->getText("notes").value_or(""), "hello\nworld");
}

TEST_F(Library, BadIdsKindsAndFilesGiveNullWithAReason) {
    struct C {
        const char* id;
        const char* reason;
    };
    // Each case names an id and a text that lastError must contain. lastError holds the most
    // recent failure, so it is checked right after each getImage. "nope" is absent from the
    // manifest, while "notes" exists but only as TEXT.
    for (const C& c :
         {C{"nope", "no image asset \"nope\""}, C{"notes", "no image asset \"notes\""},
          C{"broken", "asset \"broken\": not PNG data"}, C{"gone", "cannot read"},
          C{"ghost", "no class named \"NoSuchClass\""}, C{"wrongClass", "its class makes no image"}}) {
        EXPECT_EQ(lib->getImage(c.id), nullptr) << c.id;
        EXPECT_NE(lib->lastError().find(c.reason), std::string::npos) << c.id << ": " << lib->lastError();
    }
    // Every getter refuses an id of the wrong kind: "pic" is an image, so it is neither a font nor
    // a sound.
    EXPECT_EQ(lib->getBytes("nope"), nullptr);
    EXPECT_EQ(lib->getFont("pic"), nullptr);
    EXPECT_FALSE(lib->getText("nope").has_value());
    EXPECT_EQ(lib->getAsset("pic", AssetType::SOUND), nullptr);
}

TEST_F(Library, ExistsByKind) {
    struct C {
        const char* id;
        std::optional<AssetType> type;
        bool exists;
    };
    // With no type, exists matches an id of any kind. BINARY accepts the image file "pic", but
    // TEXT does not.
    const C cases[] = {
        {"assets/sounds/powerUp.wav", AssetType::SOUND, true},
        {"assets/sounds/powerUp.wav", AssetType::MUSIC, true},  // sound and music stand for each other
        {"assets/sounds/powerUp.wav", AssetType::IMAGE, false},
        {"assets/sounds/powerup.wav", AssetType::SOUND, false},  // ids are case-sensitive
        {"assets/fonts/Blippo Black.otf", AssetType::FONT, true},
        {"pic", AssetType::BINARY, true},
        {"pic", std::nullopt, true},
        {"notes", AssetType::TEXT, true},
        {"pic", AssetType::TEXT, false},
        {"nope", std::nullopt, false},
    };
    for (const C& c : cases) EXPECT_EQ(lib->exists(c.id, c.type), c.exists) << c.id;
    // The six IMAGE entries are red.png, pic, broken, gone, ghost and wrongClass.
    EXPECT_EQ(lib->list(AssetType::IMAGE).size(), 6u);
    EXPECT_EQ(lib->totalSize(), 900);
}

// Uses the system DejaVu file, and ORB_UNAVAILABLE skips the test when it is absent. A FONT entry
// without className decodes its file into a hostkit Font named from its data; bytes that are no
// font give null and "does not decode".
TEST(AssetLibraryFonts, AFontFileBecomesAFont) {
    const char* system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    auto bytes = hostkit::utils::Bytes::fromFile(system);
    if (!bytes) ORB_UNAVAILABLE() << "no " << system;
    assettest::TempDir dir;
    dir.write("fonts/face.ttf", std::vector<std::uint8_t>(bytes->data(), bytes->data() + bytes->length()));
    dir.write("fonts/bad.ttf", std::string("no font here"));
    auto lib = AssetLibrary::loadFromFile(dir.write("m.json", R"({"assets": [
        {"id": "face", "path": "fonts/face.ttf", "type": "FONT"},
        {"id": "bad", "path": "fonts/bad.ttf", "type": "FONT"}]})"));
    auto font = std::dynamic_pointer_cast<hostkit::text::Font>(lib->getFont("face"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name, "DejaVu Sans");
    EXPECT_EQ(lib->getFont("bad"), nullptr);
    EXPECT_NE(lib->lastError().find("does not decode"), std::string::npos) << lib->lastError();
}

TEST(AssetLibraryType, UnknownLibraryTypeIsAnError) {
    assettest::TempDir dir;
    std::string path = dir.write("m.json", R"({"libraryType": "no.such.Library", "assets": []})");
    // An unknown libraryType throws while the manifest loads. rfind(path, 0) == 0 checks that the
    // message begins with the manifest's path.
    try {
        AssetLibrary::loadFromFile(path);
        ADD_FAILURE();
    } catch (const runtime::Exception& e) {
        EXPECT_NE(std::string(e.text()).find("unknown asset library type \"no.such.Library\""),
                  std::string::npos);
        EXPECT_EQ(std::string(e.text()).rfind(path, 0), 0u);
    }
}

// libraryPaths maps names to manifests, and loadLibrary loads one and fires onChange. An id
// prefixed "name:" is looked up in that library, and a bare id in "default". Assets is
// process-wide state, so the test restores every global at the end.
TEST(AssetRegistry, LibrariesByNameLookupsCacheAndChange) {
    assettest::registerAssets();
    assettest::TempDir dir;
    dir.write("files/pic.png", assettest::tinyPng());
    Assets::libraryPaths["default"] = dir.write("default.json", R"({"rootPath": "files", "assets": [
        {"id": "assets/images/red.png", "path": "no.png", "type": "IMAGE", "className": "__ASSET__test_images_red_png"},
        {"id": "pic", "path": "pic.png", "type": "IMAGE"},
        {"id": "beep", "path": "no.wav", "type": "MUSIC", "className": "__ASSET__test_sounds_beep_wav"}]})");
    Assets::libraryPaths["extra"] = dir.write("extra.json", R"({"assets": [
        {"id": "pic", "path": "files/pic.png", "type": "IMAGE"}]})");
    int changes = 0;
    runtime::Func<void()> counter = [&] { ++changes; };
    Assets::onChange.add(counter);

    // getLibrary finds only loaded libraries; listing a path in libraryPaths loads nothing.
    EXPECT_EQ(Assets::getLibrary("default"), nullptr);
    EXPECT_FALSE(Assets::exists("pic"));
    EXPECT_EQ(Assets::getImage("pic"), nullptr);  // no library yet: null, not a crash
    auto def = Assets::loadLibrary("default");
    auto extra = Assets::loadLibrary("extra");
    EXPECT_EQ(Assets::getLibrary("default"), def);
    EXPECT_EQ(changes, 2);

    EXPECT_TRUE(Assets::exists("pic", AssetType::IMAGE));
    EXPECT_TRUE(Assets::exists("extra:pic", AssetType::IMAGE));
    // "other" is no loaded library, so the whole "other:pic" is taken as an id in "default", which
    // has no such entry.
    EXPECT_FALSE(Assets::exists("other:pic"));  // not a library name: looked up in "default" as it stands
    // The MUSIC entry answers a SOUND query.
    EXPECT_TRUE(Assets::exists("beep", AssetType::SOUND));

    // The cache keeps what it gave until the key is removed.
    auto a = Assets::getImage("assets/images/red.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Assets::getImage("assets/images/red.png"), a);
    // Passing false bypasses the cache, builds a new image and leaves the cached one in place.
    EXPECT_NE(Assets::getImage("assets/images/red.png", false), a);
    Assets::cache.removeBitmapData("assets/images/red.png");
    EXPECT_NE(Assets::getImage("assets/images/red.png"), a);
    // Removing keys that were never cached, or that are of another kind, must not throw.
    Assets::cache.removeBitmapData("pixels3");  // never an asset: harmless
    Assets::cache.removeImage("no:such:key");

    // getAudioBytes serves the MUSIC entry through its class; an image entry gives null.
    EXPECT_EQ(Assets::getAudioBytes("beep")->length(), assettest::beepBytes().size());
    EXPECT_EQ(Assets::getAudioBytes("pic"), nullptr);
    EXPECT_EQ(Assets::getImage("not/in/the/manifest.png"), nullptr);
    EXPECT_EQ(Assets::getFont("pic"), nullptr);

    Assets::unloadLibrary("extra");
    EXPECT_FALSE(Assets::exists("extra:pic"));
    EXPECT_EQ(changes, 3);
    // onChange fires only when a library is actually removed, so the second unload leaves the
    // count at 3.
    Assets::unloadLibrary("extra");  // already gone: no event
    EXPECT_EQ(changes, 3);

    // A name that libraryPaths does not list throws instead of returning null.
    EXPECT_THROW(Assets::loadLibrary("unlisted"), runtime::Exception);
    // Removes the listener and empties the libraries, paths and cache so later tests start from a
    // clean registry.
    Assets::onChange.remove(counter);
    Assets::unloadLibrary("default");
    Assets::libraryPaths.clear();
    Assets::cache.clear();
}

}  // namespace

namespace {

// A file of `bytes` bytes that takes no disk space (a hole), as a hostile
// asset of several hundred MiB would be.
std::string sparseFile(const assettest::TempDir& dir, const std::string& name, off_t bytes) {
    // truncate extends the empty file to `bytes` without writing any data, so only a size check
    // can refuse it before a read.
    const std::string path = dir.write(name, std::string());
    EXPECT_EQ(::truncate(path.c_str(), bytes), 0) << path;
    return path;
}

// One asset that cannot be made is reported under its id with what is wrong,
// and the others of the library still load.
TEST(AssetLibraryLoad, ABadFileIsNamedAndTheRestStillLoad) {
    assettest::TempDir dir;
    dir.write("images/a.png", assettest::tinyPng());
    dir.write("images/z.png", assettest::tinyPng());
    // A folder named like a PNG. Both the IMAGE entry and the TEXT entry on this path must fail
    // with "it is a folder".
    std::filesystem::create_directories(dir.path() / "images" / "folder.png");
    // A few hundred bytes that declare 8192 x 8192 pixels (256 MiB decoded).
    pngtest::PngShape bomb{8192, 8192, 1, 0, {}, {}, {std::vector<std::uint8_t>(1024, 0)}};
    dir.write("images/bomb.png", pngtest::make(bomb));
    auto lib = AssetLibrary::loadFromFile(dir.write("m.json", R"({"assets": [
        {"id": "a", "path": "images/a.png", "type": "IMAGE", "preload": true},
        {"id": "folder", "path": "images/folder.png", "type": "IMAGE", "preload": true},
        {"id": "text", "path": "images/folder.png", "type": "TEXT", "preload": true},
        {"id": "bomb", "path": "images/bomb.png", "type": "IMAGE", "preload": true},
        {"id": "z", "path": "images/z.png", "type": "IMAGE", "preload": true}]})"));
    // load() builds the preload entries. Failures go into errors() in manifest order instead of
    // throwing, and the library still reports loaded.
    ASSERT_NO_THROW(lib->load());
    EXPECT_TRUE(lib->loaded());
    ASSERT_EQ(lib->errors().size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& error = lib->errors()[i];
        EXPECT_EQ(error.rfind(i == 0 ? "asset \"folder\": " : "asset \"text\": ", 0), 0u) << error;
        EXPECT_NE(error.find("images/folder.png\": it is a folder, not a file"), std::string::npos) << error;
    }
    EXPECT_EQ(
        lib->errors()[2],
        "asset \"bomb\": image size 8192 x 8192 needs 268435456 bytes of pixels, more than the 67108864 "
        "allowed");
    // Preloaded assets are kept, so repeated requests return the same object. The fixture's
    // on-demand assets are made anew each time.
    EXPECT_EQ(lib->getImage("a"), lib->getImage("a"));  // preloaded: kept
    EXPECT_EQ(lib->getImage("z"), lib->getImage("z"));
}

// A "size" that is not a whole number of bytes refuses its own entry, file or
// embedded, named with the value as the manifest's JSON has it; the manifest
// stands and the other assets still load.
TEST(AssetLibraryLoad, ABadSizeRefusesItsEntryAndNamesTheValue) {
    assettest::registerAssets();
    assettest::TempDir dir;
    dir.write("a.png", assettest::tinyPng());
    struct C {
        const char* size;
        const char* shown;
    };
    // Each raw JSON value is paired with how the error shows it. The value is printed back as
    // JSON, so 1e300 appears as 1e+300 and "12" keeps its quotes. 1e20 is whole but exceeds a
    // 64-bit count (about 1.8e19).
    for (const C& c : {C{"-5", "-5"}, C{R"("12")", R"("12")"}, C{"1e300", "1e+300"}, C{"1e20", "1e+20"},
                       C{"12.5", "12.5"}, C{"true", "true"}, C{"[64]", "[64]"}}) {
        SCOPED_TRACE(c.size);
        std::shared_ptr<AssetLibrary> lib;
        ASSERT_NO_THROW(lib = AssetLibrary::loadFromFile(dir.write("m.json", std::string(R"({"assets": [
            {"id": "bad", "path": "a.png", "type": "IMAGE", "preload": true, "size": )") +
                                                                                 c.size + R"(},
            {"id": "good", "path": "a.png", "type": "IMAGE", "preload": true, "size": 4096},
            {"id": "badEmbedded", "type": "IMAGE", "preload": true, "size": )" + c.size +
                                                                                 R"(,
             "className": "__ASSET__test_images_red_png"}]})")));
        // The bad size refuses both the file entry and the embedded entry. "good" has a valid size
        // of 4096, so it still loads.
        lib->load();
        const std::string why =
            std::string(" is left out: its \"size\" must be a whole number of bytes, not ") + c.shown;
        EXPECT_EQ(lib->errors(),
                  (std::vector<std::string>{"asset \"bad\"" + why, "asset \"badEmbedded\"" + why}));
        EXPECT_NE(lib->getImage("good"), nullptr);
        EXPECT_EQ(lib->getImage("bad"), nullptr);
        // After load, getImage("bad") sets lastError to that entry's reason again.
        EXPECT_EQ(lib->lastError(), "asset \"bad\"" + why);
    }
}

// Each kind has a bound, a manifest's "size" is the most its file may have,
// and only regular files are read: nothing here is read whole.
TEST(AssetLibraryLoad, FilesBeyondTheirBoundsOrNotRegularAreRefused) {
    assettest::TempDir dir;
    // 100 << 20 is 104857600 bytes (100 MiB), above the 64 MiB bound for an image.
    sparseFile(dir, "huge.png", off_t(100) << 20);  // beyond the 64 MiB of an image
    dir.write("small.png", assettest::tinyPng());
    // A link to /dev/zero leads to an endless device, so only the regular-file check keeps it from
    // being read.
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.txt");
    auto lib = AssetLibrary::loadFromFile(dir.write("m.json", R"({"assets": [
        {"id": "huge", "path": "huge.png", "type": "IMAGE"},
        {"id": "claimsHuge", "path": "absent.png", "type": "IMAGE", "size": 2000000000},
        {"id": "claimsLess", "path": "small.png", "type": "IMAGE", "size": 10},
        {"id": "claimsEnough", "path": "small.png", "type": "IMAGE", "size": 200},
        {"id": "zero", "path": "zero.txt", "type": "TEXT"}]})"));
    struct C {
        const char* id;
        const char* reason;
    };
    // "claimsHuge" is refused for its declared size rather than for its absent file. "claimsLess"
    // declares 10 bytes, fewer than the PNG holds.
    for (const C& c :
         {C{"huge", "larger than 67108864 bytes"},
          C{"claimsHuge", "its manifest entry gives 2000000000 bytes, more than the 67108864 allowed"},
          C{"claimsLess", "larger than 10 bytes"}, C{"zero", "not a regular file"}}) {
        EXPECT_EQ(lib->getBytes(c.id), nullptr) << c.id;
        EXPECT_EQ(lib->lastError().rfind(std::string("asset \"") + c.id + "\": cannot read", 0), 0u)
            << lib->lastError();
        EXPECT_NE(lib->lastError().find(c.reason), std::string::npos) << c.id << ": " << lib->lastError();
    }
    // A declared size of 200 covers the tiny PNG, so that entry loads normally.
    ASSERT_NE(lib->getImage("claimsEnough"), nullptr);
    EXPECT_EQ(lib->getImage("claimsEnough")->get_width(), 2);
}

// The manifest itself: a link to a device, a pipe and a file beyond its bound
// are refused at once, naming the file and the reason.
TEST(AssetLibraryLoad, AManifestThatIsNoFileOrTooLargeIsRefused) {
    assettest::TempDir dir;
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.json");
    const std::string pipe = (dir.path() / "pipe.json").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The manifest bound is 4194304 bytes (4 MiB), so this 100 MiB hole is refused on size alone.
    sparseFile(dir, "large.json", off_t(100) << 20);
    struct C {
        std::string path;
        const char* reason;
    };
    for (const C& c :
         {C{(dir.path() / "zero.json").string(), "(not a regular file)"}, C{pipe, "(not a regular file)"},
          C{(dir.path() / "large.json").string(), "(larger than 4194304 bytes)"},
          C{dir.path().string(), "(it is a folder, not a file)"}}) {
        try {
            AssetLibrary::loadFromFile(c.path);
            ADD_FAILURE() << c.path;
        } catch (const runtime::Exception& e) {
            // The message must be exactly the path, the fixed phrase and the reason in
            // parentheses.
            EXPECT_EQ(e.text(), c.path + ": cannot read the asset manifest " + c.reason);
        }
    }
}

}  // namespace
