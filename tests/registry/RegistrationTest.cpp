// Every class and enumeration that a layer registers by name is found by name
// in a program that links the layers with a plain target_link_libraries and
// names none of them. The names are read from the sources themselves, so a
// unit whose registration step no layer list names fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "runtime/EnumType.h"
#include "runtime/Type.h"

namespace {

namespace fs = std::filesystem;

struct Names {
    std::set<std::string> classes;
    std::set<std::string> enums;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void collect(const std::string& text, const std::regex& re, std::set<std::string>& out,
             std::string prefix = "") {
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it)
        out.insert(prefix + (*it)[1].str());
}

// What the layers' sources register: Type::define<...>("name"), the debugger
// icons' list, EnumType::define("name"), and the rows of the asset tables
// (each asset class, a font's display-layer class, each embedded class).
Names registeredInSources() {
    const std::regex define(R"(Type::define<[^;]*?>\(\s*"([^"]+)\")");
    const std::regex icon(R"(\n\s*X\([\w:]+,\s*"([^"]+)\"\))");
    const std::regex enumeration(R"(EnumType::define\(\s*"([^"]+)\")");
    const std::regex asset(R"(\nORB_ASSET\(\w+, "[^"]*", (__ASSET__\w+),)");
    const std::regex font(R"(\nORB_ASSET\(FONT, "[^"]*", __ASSET__(\w+),)");
    const std::regex embedded(R"(\nORB_EMBEDDED\(\w+, "([^"]+)\")");
    Names names;
    const fs::path root(ORB_SOURCE_DIR);
    for (const char* layer : {"platform/hostkit", "platform/stagekit", "orb", "game"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp") continue;
            const std::string text = readFile(entry.path());
            collect(text, define, names.classes);
            collect(text, icon, names.classes);
            collect(text, enumeration, names.enums);
        }
    }
    for (const char* table : {"orb/resources/EngineAssets.inc", "assets/GameAssets.inc"}) {
        const std::string text = readFile(root / table);
        EXPECT_FALSE(text.empty()) << table;
        collect(text, asset, names.classes);
        collect(text, font, names.classes, "__ASSET__STAGEKIT__");
        collect(text, embedded, names.classes);
    }
    return names;
}

TEST(Registration, EveryNameTheLayersRegisterIsFoundWithoutBeingNamed) {
    const Names names = registeredInSources();
    // The scan reads every kind of registration.
    for (const char* known :
         {"orb.OrbSprite", "game.play.PlayState", "stagekit.display.Shape", "hostkit.utils.Bytes",
          "orb.system.debug.GraphicConsole", "orb.system.GraphicLogo", "__ASSET__orb_fonts_nokiafc22_ttf",
          "__ASSET__STAGEKIT__orb_fonts_nokiafc22_ttf"})
        EXPECT_TRUE(names.classes.count(known)) << known;
    EXPECT_TRUE(names.enums.count("orb.util.OrbSaveStatus"));
    for (const std::string& name : names.classes) EXPECT_NE(runtime::Type::byName(name), nullptr) << name;
    for (const std::string& name : names.enums) EXPECT_NE(runtime::EnumType::byName(name), nullptr) << name;
}

}  // namespace
