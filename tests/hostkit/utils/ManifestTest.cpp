/*
 * Tests how asset manifests are read from JSON into an AssetManifest: fromFile reads a file from
 * disk, and parse takes the text along with the path it is said to come from. The path sets the
 * default rootPath and starts every error message. Entries that leave out a field get a default.
 * Each malformed manifest raises a runtime::Exception whose text names the file and then the
 * fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "AssetFixtures.h"
#include "hostkit/utils/AssetManifest.h"
#include "runtime/Exception.h"

namespace {

using hostkit::utils::AssetManifest;
using hostkit::utils::AssetType;

// Writes one manifest that covers every field: a fully specified image, a text entry with only
// path and type, a sound with a pathGroup, and a music entry whose size is explicitly zero.
TEST(Manifest, ReadsEveryField) {
    assettest::TempDir dir;
    std::string path = dir.write("manifest/default.json", R"({
        "name": "default", "libraryType": null, "version": 3, "rootPath": "..",
        "assets": [
            {"id": "assets/images/red.png", "path": "assets/images/red.png", "type": "IMAGE",
             "size": 120, "preload": true, "className": "__ASSET__test_images_red_png"},
            {"path": "data/level.txt", "type": "TEXT"},
            {"id": "assets/sounds/powerUp.wav", "path": "x.wav", "type": "SOUND", "pathGroup": ["x.wav", "x.ogg"]},
            {"id": "m", "path": "m.ogg", "type": "MUSIC", "size": 0}
        ]})");
    AssetManifest m = AssetManifest::fromFile(path);
    EXPECT_EQ(m.name, "default");
    // A JSON null libraryType comes back as an empty string, not as an error.
    EXPECT_EQ(m.libraryType, "");
    ASSERT_TRUE(m.version.has_value());
    EXPECT_EQ(*m.version, 3);
    // A relative rootPath is not normalised. The manifest's own folder, a slash and ".." are
    // joined, so the result still holds the "..".
    EXPECT_EQ(m.rootPath, (dir.path() / "manifest").string() + "/..");
    ASSERT_EQ(m.assets.size(), 4u);
    EXPECT_EQ(m.assets[0].id, "assets/images/red.png");
    EXPECT_EQ(m.assets[0].type, AssetType::IMAGE);
    EXPECT_EQ(m.assets[0].size, 120);
    EXPECT_TRUE(m.assets[0].preload);
    EXPECT_EQ(m.assets[0].className, "__ASSET__test_images_red_png");
    // "id" defaults to "path", "size" to 100, "preload" to false.
    EXPECT_EQ(m.assets[1].id, "data/level.txt");
    // 100 is the size used when "size" is absent.
    EXPECT_EQ(m.assets[1].size, 100);
    EXPECT_FALSE(m.assets[1].preload);
    EXPECT_EQ(m.assets[2].id, "assets/sounds/powerUp.wav");  // case and all, as written
    EXPECT_EQ(m.assets[2].pathGroup.size(), 2u);
    EXPECT_EQ(m.assets[3].type, AssetType::MUSIC);
    // An explicit size of 0 is kept and not replaced with the default of 100.
    EXPECT_EQ(m.assets[3].size, 0);
}

// Without a rootPath field, rootPath is the folder part of the given path. A rootPath field,
// absolute here, is used as written. A bare file name such as "x.json" has no folder part, so
// rootPath is empty.
TEST(Manifest, RootPathDefaultsToTheManifestsFolder) {
    AssetManifest a = AssetManifest::parse(R"({"assets": []})", "./manifest/default.json");
    EXPECT_EQ(a.rootPath, "./manifest");
    AssetManifest b = AssetManifest::parse(R"({"assets": [], "rootPath": "/abs/root"})", "m/x.json");
    EXPECT_EQ(b.rootPath, "/abs/root");
    AssetManifest c = AssetManifest::parse(R"({"assets": []})", "x.json");
    EXPECT_EQ(c.rootPath, "");
}

TEST(Manifest, BadManifestsNameTheFileAndTheFault) {
    struct Bad {
        const char* json;
        const char* says;
    };
    // 100000 nested brackets each way go far past the 512-level limit, so this case checks that
    // the parser stops at the limit and reports it.
    const std::string deep = "{\"assets\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Each case pairs a bad manifest with a phrase its error text must contain. They cover text
    // that is not JSON, a wrong top-level shape, "assets" given as serialised text instead of an
    // array, and faulty fields inside single entries.
    const Bad cases[] = {
        {"{ not json", "not valid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"name": "x"})", "has no \"assets\""},
        {R"({"assets": 5})", "\"assets\" must be an array"},
        {R"({"version": 2, "assets": "aoy2:idy1:ag"})", "serialised text"},
        {R"({"assets": [3]})", "asset entry 0: an entry must be an object"},
        {R"({"assets": [{"type": "IMAGE"}]})", "neither \"id\" nor \"path\""},
        {R"({"assets": [{"id": "a", "type": "IMAGE"}]})",
         "asset \"a\": has neither \"path\" nor \"className\""},
        {R"({"assets": [{"path": "a.png", "type": "PICTURE"}]})", "unknown type \"PICTURE\""},
        {R"({"assets": [{"path": "a.png"}]})", "\"type\" must be a text"},
        {R"({"assets": [{"path": "a.png", "type": "IMAGE", "preload": 1}]})",
         "\"preload\" must be true or false"},
        {R"({"assets": [{"path": 7, "type": "IMAGE"}]})", "\"path\" must be a text"},
        {R"({"version": "3", "assets": []})", "\"version\" must be a number"},
        {deep.c_str(), "nested deeper than 512 levels"},
    };
    for (const Bad& c : cases) {
        try {
            AssetManifest::parse(c.json, "manifest/default.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const runtime::Exception& e) {
            std::string msg = e.text();
            // rfind from position 0 can only match at the start, so this checks that the message
            // begins with the path followed by ": ".
            EXPECT_EQ(msg.rfind("manifest/default.json: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        }
    }
}

// The message is the path, a fixed phrase, and the system's error text in parentheses.
TEST(Manifest, AMissingFileIsAClearError) {
    try {
        AssetManifest::fromFile("/no/such/manifest.json");
        ADD_FAILURE();
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(std::string(e.text()),
                  "/no/such/manifest.json: cannot read the asset manifest (No such file or directory)");
    }
}

}  // namespace
