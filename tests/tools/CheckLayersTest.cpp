// tools/check-layers.sh run on a small tree: the unit order of orb/ (an
// include may run only down the written order, a listed back include is
// allowed only while it still runs up, every folder is in a unit) and the
// platform layers' includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "tests/support/Command.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePaths.h"

namespace {

namespace fs = std::filesystem;

// orb/util/ and orb/math/ are folders; "low" is one stem of orb/ that ranks
// between them, "top" one file of orb/ above everything.
const char* const kOrder =
    "# bottom first\n"
    "base: orb/OrbClass.h\n"
    "orb/util/\n"
    "low: orb/OrbBasic\n"
    "orb/math/\n"
    "top: orb/OrbTop.cpp  # trailing comment\n";

// Includes that run within a unit, down the order, and from each kind of
// member (folder, stem, file).
const std::map<std::string, std::string> kTree = {
    {"orb/OrbClass.h", "#pragma once\n"},
    {"orb/util/A.h", "#pragma once\n#include \"orb/OrbClass.h\"\n"},
    {"orb/util/B.h", "#pragma once\n#include \"orb/util/A.h\"\n"},
    {"orb/OrbBasic.h", "#pragma once\n#include \"orb/util/B.h\"\n"},
    {"orb/OrbBasic.cpp", "#include \"orb/OrbBasic.h\"\n"},
    {"orb/math/M.h", "#pragma once\n#include \"orb/OrbBasic.h\"\n"},
    {"orb/math/M.cpp", "#include \"orb/math/M.h\"\n#include \"orb/util/A.h\"\n"},
    {"orb/OrbTop.cpp", "#include <vector>\n#include \"orb/math/M.h\"\n"},
    {"platform/runtime/R.h", "#pragma once\n"},
    {"game/Game.cpp", "#include \"orb/OrbTop.cpp\"\n"},
};

struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // added to or replacing kTree's
    std::string order = kOrder;
    std::string listed;  // tools/layers/orb-back-includes.txt
    bool passes;
    const char* says;  // part of the output
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CheckLayersTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        root = orbtest::scratchDir("check-layers");
        fs::remove_all(root);
        for (const char* d : {"platform/runtime", "platform/native", "platform/hostkit", "platform/stagekit",
                              "orb", "game", "tools/layers"})
            fs::create_directories(root / d);
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }

    orbtest::CommandResult run() {
        return orbtest::runCommand("sh '" + orbtest::toolPath("check-layers.sh") + "' '" + root.string() +
                                   "' 2>&1");
    }

    fs::path root;
};

TEST_P(CheckLayersTest, JudgesTheTree) {
    const Case& c = GetParam();
    auto files = kTree;
    for (const auto& [path, text] : c.files) files[path] = text;
    for (const auto& [path, text] : files) write(path, text);
    write("tools/layers/orb-order.txt", c.order);
    if (!c.listed.empty()) write("tools/layers/orb-back-includes.txt", c.listed);

    const orbtest::CommandResult r = run();
    EXPECT_EQ(r.status, c.passes ? 0 : 1) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
}

const std::string kUpInclude = "#include \"orb/math/M.h\"\n";

INSTANTIATE_TEST_SUITE_P(
    Trees, CheckLayersTest,
    ::testing::Values(
        Case{"Good", {}, kOrder, "", true, "every file of orb/ includes only its own unit"},
        // A folder's file including a unit listed after it.
        Case{"FolderIncludesUp",
             {{"orb/util/C.cpp", "#include \"orb/util/A.h\"\n" + kUpInclude}},
             kOrder,
             "",
             false,
             "orb/util/C.cpp:2: includes orb/math/M.h: unit orb/util/ (2) is below unit orb/math/ (4)"},
        // A stem's .cpp ranks with its stem, not with its folder orb/.
        Case{"StemIncludesUp",
             {{"orb/OrbBasic.cpp", kUpInclude}},
             kOrder,
             "",
             false,
             "orb/OrbBasic.cpp:1: includes orb/math/M.h: unit low (3) is below unit orb/math/ (4)"},
        // A header in the bottom unit including the top.
        Case{"BottomIncludesTop",
             {{"orb/OrbClass.h", "#pragma once\n  #  include \"orb/OrbTop.cpp\"\n"}},
             kOrder,
             "",
             false,
             "orb/OrbClass.h:2: includes orb/OrbTop.cpp: unit base (1) is below unit top (5)"},
        Case{"ListedBackIncludeIsAllowed",
             {{"orb/util/C.cpp", kUpInclude}},
             kOrder,
             "# still to cut\norb/util/C.cpp orb/math/M.h\n",
             true,
             "every file of orb/"},
        Case{"ListedIncludeThatIsGone",
             {},
             kOrder,
             "orb/util/C.cpp orb/math/M.h\n",
             false,
             "orb/util/C.cpp orb/math/M.h no longer runs up the order"},
        // Listed, present, but running down the order now.
        Case{"ListedIncludeThatRunsDown",
             {},
             kOrder,
             "orb/math/M.cpp orb/util/A.h\n",
             false,
             "orb/math/M.cpp orb/util/A.h no longer runs up the order"},
        Case{"FolderInNoUnit",
             {{"orb/extra/E.h", "#pragma once\n"}},
             kOrder,
             "",
             false,
             "orb/extra/E.h: in no unit of tools/layers/orb-order.txt (nor is its folder orb/extra/)"},
        // A new file directly in orb/, whose folder is no unit.
        Case{"TopFileInNoUnit",
             {{"orb/OrbNew.cpp", "#include \"orb/OrbClass.h\"\n"}},
             kOrder,
             "",
             false,
             "orb/OrbNew.cpp: in no unit"},
        Case{"MemberNamingNothing",
             {},
             std::string(kOrder) + "orb/gone/\n",
             "",
             false,
             "orb/gone/ names no source file"},
        Case{"MemberInTwoUnits",
             {},
             std::string(kOrder) + "again: orb/OrbBasic\n",
             "",
             false,
             "orb/OrbBasic is in two units"},
        // A path relative to the including file would hide where it points.
        Case{"RelativeInclude",
             {{"orb/util/C.cpp", "#include \"A.h\"\n"}},
             kOrder,
             "",
             false,
             "orb/util/C.cpp:1:#include \"A.h\""},
        // The layers' own rule still holds.
        Case{"PlatformIncludesOrb",
             {{"platform/runtime/R.h", "#pragma once\n#include \"orb/OrbClass.h\"\n"}},
             kOrder,
             "",
             false,
             "platform/runtime includes a layer above it"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
