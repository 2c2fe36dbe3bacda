// manifest/default.json, the two resource lists and the generated class
// tables agree with each other and with the resource store, and every id of
// the game's asset table resolves to a resource of its kind.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AssetFiles.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"

namespace {

using namespace assets_test;

// One row of a generated class table. kind and className arrive stringified from the macro
// arguments, id is null for ORB_EMBEDDED rows, and resourceName is the store key.
struct TableRow {
    const char* kind;
    const char* id;
    const char* className;
    const char* resourceName;
};

// ORB_ASSET rows keep their id. ORB_EMBEDDED rows have none and already pass className as a string
// literal, so it is not stringified.
#define ORB_ASSET(kind, id, className, resourceName) {#kind, id, #className, resourceName},
#define ORB_EMBEDDED(kind, className, resourceName) {#kind, nullptr, className, resourceName},
const TableRow kGameTable[] = {
#include "assets/GameAssets.inc"
};
// The same expansions again, for the engine's table.
#define ORB_ASSET(kind, id, className, resourceName) {#kind, id, #className, resourceName},
#define ORB_EMBEDDED(kind, className, resourceName) {#kind, nullptr, className, resourceName},
const TableRow kEngineTable[] = {
#include "orb/resources/EngineAssets.inc"
};

// Any type other than IMAGE or FONT, SOUND included, falls back to the file_ prefix.
std::string prefixFor(const std::string& type) {
    if (type == "IMAGE") return "__ASSET__:image_";
    if (type == "FONT") return "HOSTKIT_font_";
    return "__ASSET__:file_";
}

// Parses the committed JSON. The corrupt-manifest test relies on runtime::Json::parse throwing on
// bad input.
runtime::Dynamic loadManifest() {
    Bytes b = file("manifest/default.json");
    return runtime::Json::parse(std::string(b.begin(), b.end()));
}

// "<resource name> <path>" lines of a resource list.
std::map<std::string, std::string> resourceList(const std::string& path) {
    Bytes b = file(path);
    std::istringstream in(std::string(b.begin(), b.end()));
    std::map<std::string, std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Only the first space splits, so paths with spaces such as "assets/fonts/Blippo
        // Black.otf" stay whole. With no space, find gives npos and npos + 1 wraps to 0, so name
        // and path are both the whole line.
        auto sp = line.find(' ');
        // A repeated name keeps the path of its last line.
        out[line.substr(0, sp)] = line.substr(sp + 1);
    }
    return out;
}

TEST(Manifest, EveryGameIdResolvesToAResourceOfItsKind) {
    struct Expect {
        const char* id;
        const char* type;
    };
    // Forty entries in all: 29 images, 6 game sounds, 2 fonts and the 3 engine entries added
    // below.
    std::vector<Expect> expected;
    for (const char* n :
         {"back",           "boss_body",  "boss_bullet",   "boss_eyes", "boss_mouth", "cloud_1",
          "cloud_2",        "cloud_3",    "cloud_4",       "cloud_5",   "cloud_6",    "cloud_7",
          "cloud_8",        "cloud_9",    "enemy_1",       "enemy_2",   "enemy_3",    "enemy_4",
          "enemy_particle", "feather",    "halo",          "heart",     "menu_large", "menu_mini",
          "menu_small",     "power_fill", "power_outline", "stars",     "velora"}) {
        static std::vector<std::string> keep;
        keep.push_back(std::string("assets/images/") + n + ".png");
        expected.push_back({keep.back().c_str(), "IMAGE"});
    }
    for (const char* id :
         {"assets/sounds/explosion.wav", "assets/sounds/hit.wav", "assets/sounds/hurt.wav",
          "assets/sounds/pickup.wav", "assets/sounds/powerUp.wav", "assets/sounds/shoot.wav"})
        expected.push_back({id, "SOUND"});
    expected.push_back({"assets/fonts/Blippo Black.otf", "FONT"});
    expected.push_back({"assets/fonts/MOBO.otf", "FONT"});
    expected.push_back({"orb/images/logo/default.png", "IMAGE"});
    expected.push_back({"orb/images/ui/button.png", "IMAGE"});
    expected.push_back({"orb/sounds/orb.ogg", "SOUND"});

    runtime::Dynamic m = loadManifest();
    ASSERT_TRUE(m.isRecord());
    EXPECT_EQ(m["name"].asString(), "default");
    EXPECT_TRUE(m["libraryType"].isNull());
    ASSERT_TRUE(m["version"].isNumber());
    EXPECT_GT(m["version"].asInt(), 2) << "assets are a plain list, not serialised text";
    const runtime::Dynamic& assets = m["assets"];
    ASSERT_TRUE(assets.isArray());
    // Indexed by id. emplace returning false flags a duplicate, and the first entry is the one
    // checked below.
    std::map<std::string, runtime::Dynamic> byId;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const runtime::Dynamic& a = assets.at(i);
        ASSERT_TRUE(a["id"].isString());
        EXPECT_TRUE(byId.emplace(a["id"].asString(), a).second) << "duplicate id " << a["id"].asString();
    }
    ASSERT_EQ(expected.size(), 40u);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        auto it = byId.find(e.id);
        ASSERT_NE(it, byId.end()) << "id missing (ids are case-sensitive)";
        const runtime::Dynamic& a = it->second;
        EXPECT_EQ(a["type"].asString(), e.type);
        EXPECT_EQ(a["className"].asString(), className(e.id));
        const std::string res = prefixFor(e.type) + className(e.id);
        Bytes bytes = resource(res);
        ASSERT_FALSE(bytes.empty()) << res;
        // The manifest's size field must equal the embedded byte count.
        EXPECT_EQ(a["size"].asInt(), static_cast<int>(bytes.size()));
        EXPECT_EQ(bytes, file(a["path"].asString())) << "path names the embedded file";
    }
    // These two examples pin className's mapping: a "__ASSET__" prefix, lower case, and "/", "."
    // and " " turned into "_".
    EXPECT_EQ(byId["assets/sounds/powerUp.wav"]["className"].asString(),
              "__ASSET__assets_sounds_powerup_wav");
    EXPECT_EQ(byId["assets/fonts/Blippo Black.otf"]["className"].asString(),
              "__ASSET__assets_fonts_blippo_black_otf");
    // Only the exact-case id exists; the lower-cased spelling must find nothing.
    EXPECT_EQ(byId.count("assets/sounds/powerup.wav"), 0u);
}

TEST(Manifest, AgreesWithTheResourceListsAndTheClassTables) {
    auto game = resourceList("assets/resources.txt");
    auto engine = resourceList("orb/resources/resources.txt");
    ASSERT_EQ(game.size(), 37u);
    // No resource name may appear in both lists.
    for (const auto& [name, path] : engine) EXPECT_EQ(game.count(name), 0u) << name << " listed twice";

    // Every listed resource is embedded with the bytes of its file.
    for (const auto* list : {&game, &engine})
        for (const auto& [name, path] : *list) {
            SCOPED_TRACE(name);
            Bytes bytes = resource(name);
            ASSERT_FALSE(bytes.empty());
            EXPECT_EQ(bytes, file(path));
        }

    // The manifest lists exactly the assets of the class tables' ORB_ASSET rows.
    runtime::Dynamic m = loadManifest();
    std::set<std::string> manifestIds;
    for (std::size_t i = 0; i < m["assets"].size(); ++i) {
        const runtime::Dynamic& a = m["assets"].at(i);
        manifestIds.insert(a["id"].asString());
        const std::string res = prefixFor(a["type"].asString()) + a["className"].asString();
        // Each manifest asset's resource name, rebuilt from its type and className, must appear in
        // one of the two lists.
        EXPECT_TRUE(game.count(res) || engine.count(res)) << res;
    }
    std::set<std::string> tableIds;
    std::size_t rows = 0;
    // Walks one table against its list. The row count must equal the list's size, each
    // resourceName must be listed once, and rows with an id feed tableIds for the set comparison
    // after both calls.
    auto check = [&](const TableRow* rowsBegin, std::size_t n,
                     const std::map<std::string, std::string>& list) {
        EXPECT_EQ(n, list.size());
        for (std::size_t i = 0; i < n; ++i) {
            const TableRow& r = rowsBegin[i];
            SCOPED_TRACE(r.resourceName);
            EXPECT_EQ(list.count(r.resourceName), 1u);
            if (r.id) {
                tableIds.insert(r.id);
                EXPECT_EQ(std::string(r.className), className(r.id));
                EXPECT_EQ(std::string(r.resourceName), prefixFor(r.kind) + r.className);
            } else {
                // Embedded rows: BITMAP kinds get "bitmap_" and all others "file_", followed by
                // className with dots as underscores. For example, a FILE row "x.y" expects
                // "__ASSET__:file_x_y".
                std::string dotted = r.className,
                            expect = "__ASSET__:" +
                                     std::string(std::string(r.kind) == "BITMAP" ? "bitmap_" : "file_");
                for (char c : dotted) expect += c == '.' ? '_' : c;
                EXPECT_EQ(std::string(r.resourceName), expect);
            }
            ++rows;
        }
    };
    check(kGameTable, std::size(kGameTable), game);
    check(kEngineTable, std::size(kEngineTable), engine);
    // Manifest ids and ORB_ASSET ids must be the same set, each missing nothing from the other.
    EXPECT_EQ(tableIds, manifestIds);
    // Checks the total row count against both lists together.
    EXPECT_EQ(rows, game.size() + engine.size());
}

TEST(Manifest, ACorruptManifestIsReportedNotCrashed) {
    Bytes b = file("manifest/default.json");
    std::string text(b.begin(), b.end());
    // Cuts the text at half, after one byte, and three bytes short of the end. Each prefix must
    // throw runtime::Exception instead of yielding a partial value.
    for (std::size_t cut : {text.size() / 2, std::size_t(1), text.size() - 3}) {
        EXPECT_THROW(runtime::Json::parse(text.substr(0, cut)), runtime::Exception) << cut;
    }
}

}  // namespace
