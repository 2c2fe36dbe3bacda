// tools/check-unity.sh and the grouping it checks (tools/unity/file_locals.py)
// run on small files: a name a file keeps to itself at file scope (in an
// unnamed namespace, static, a using-declaration, a macro) that a later file
// of its unity group names as well fails the check, and the grouping puts
// such files in different groups.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Command.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// One pair of sources compiled in one unity group, A.cpp first. `passes` decides two things:
// whether check-unity.sh should exit 0, and whether the grouping script should put the pair in one
// group. `says` is only looked for when the case fails.
struct UnityCase {
    const char* name;
    const char* first;   // the first file of the group
    const char* second;  // the file compiled after it
    bool passes;
    const char* says;  // part of the output when it fails
};

void PrintTo(const UnityCase& c, std::ostream* os) { *os << c.name; }

// Each case expects a clash only for a name the first file keeps at file scope and the second
// names again. An #undef before the second file, an identical using-declaration, a member access,
// a comment or string, and a class's static member are all expected to pass.
const UnityCase kUnityCases[] = {
    {"DifferentHelpers", "namespace {\nint scale(int v) { return v * 2; }\n}\n",
     "namespace {\ndouble shift(double v) { return v + 1; }\n}\n", true, ""},
    {"SameHelperTwice", "namespace {\nint scale(int v) { return v * 2; }\n}\n",
     "namespace {\ndouble scale(double v) { return v * 3; }\n}\n", false, "'scale'"},
    {"StaticFunction", "static int count(int n) { return n; }\n", "int total() { return count(4); }\n", false,
     "'count'"},
    {"FileLocalConstant", "namespace {\nconstexpr int kSize = 4;\n}\n",
     "namespace orb {\nint kSize = 8;\nint area() { return kSize * kSize; }\n}\n", false, "'kSize'"},
    {"FileLocalClass", "namespace {\nstruct Fixture { int n = 0; };\n}\n",
     "struct Other {};\nvoid use() { Fixture f; (void)f; }\n", false, "'Fixture'"},
    {"Macro", "#define EXPECT_TWICE(x) x; x\nvoid a() {}\n",
     "void b() { int EXPECT_TWICE = 0; (void)EXPECT_TWICE; }\n", false, "'EXPECT_TWICE'"},
    {"MacroUndefinedAgain", "#define LOCAL_STEP 3\nint a() { return LOCAL_STEP; }\n#undef LOCAL_STEP\n",
     "int LOCAL_STEP = 1;\n", true, ""},
    {"SameUsingDeclaration", "namespace {\nusing std::string;\n}\n", "namespace {\nusing std::string;\n}\n",
     true, ""},
    {"OtherUsingDeclaration", "namespace {\nusing a::Point;\n}\n", "namespace {\nusing b::Point;\n}\n", false,
     "'Point'"},
    {"MemberOfTheSameName", "namespace {\nint width(int v) { return v; }\n}\n",
     "struct Box { int w; };\nint get(Box* b) { return b->width + b.width; }\n", true, ""},
    {"NamesInComments", "namespace {\nint tone() { return 1; }\n}\n",
     "// tone() is the first file's\nconst char* t = \"tone\";\n", true, ""},
    {"XlibMacros", "#include <X11/Xlib.h>\nvoid a() {}\n", "void b() {}\n", false, "X11"},
    {"ClassStaticMember", "struct Counter {\n    static int next();\n};\n", "int next = 2;\n", true, ""},
};

class CheckUnityTest : public ::testing::TestWithParam<UnityCase> {
protected:
    // The build tree mimics a target's Unity folder under CMakeFiles, where check-unity.sh is
    // expected to find the group sources. Leftovers from an earlier run are removed first so they
    // cannot be counted.
    void SetUp() override {
        root = orbtest::scratchDir("check-unity");
        fs::remove_all(root);
        fs::create_directories(root / "src");
        fs::create_directories(root / "build/t/CMakeFiles/t.dir/Unity");
    }
    void TearDown() override { fs::remove_all(root); }

    // Returns the full path, so the unity source can include the file wherever the scratch folder
    // lies.
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path path = root / "src" / name;
        std::ofstream(path) << text;
        return path;
    }

    // Runs a command and returns its exit status, its output in `output`.
    int run(const std::string& command) {
        const orbtest::CommandResult r = orbtest::runCommand(command + " 2>&1");
        output = r.output;
        return r.status;
    }

    std::string tool() const { return std::string(ORB_TOOLS_DIR) + "/unity/file_locals.py"; }

    fs::path root;
    std::string output;
};

// The unity source includes A.cpp and then B.cpp, so B.cpp is the later file whose names are
// checked against A.cpp's file-local ones.
TEST_P(CheckUnityTest, ChecksTheGroupsOfABuild) {
    const UnityCase& c = GetParam();
    const fs::path a = write("A.cpp", c.first);
    const fs::path b = write("B.cpp", c.second);
    std::ofstream(root / "build/t/CMakeFiles/t.dir/Unity/unity_unity_0_cxx.cxx")
        << "/* generated */\n#include \"" << a.string() << "\"\n#include \"" << b.string() << "\"\n";

    const int status =
        run("sh '" + std::string(ORB_TOOLS_DIR) + "/check-unity.sh' '" + (root / "build").string() + "'");
    EXPECT_EQ(status, c.passes ? 0 : 1) << output;
    // A failure must name the clashing name and both files, so the report points at the pair.
    if (!c.passes) {
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_NE(output.find("A.cpp"), std::string::npos) << output;
        EXPECT_NE(output.find("B.cpp"), std::string::npos) << output;
    }
}

// In plan mode, each listing line holds the target, the source's folder and the source, separated
// by tabs. The number after --plan is the largest group, and each grouped file gets one output
// line of target, path and group name.
TEST_P(CheckUnityTest, GroupsOnlyFilesThatKeepApart) {
    const UnityCase& c = GetParam();
    const fs::path a = write("A.cpp", c.first);
    const fs::path b = write("B.cpp", c.second);
    // The listing gives both files the same target and folder, so only their contents decide
    // whether they may share a group.
    const fs::path listing = root / "sources.txt", plan = root / "groups.txt";
    std::ofstream(listing) << "t\t" << (root / "src").string() << "\t" << a.string() << "\n"
                           << "t\t" << (root / "src").string() << "\t" << b.string() << "\n";

    ASSERT_EQ(run("python3 '" + tool() + "' --plan 16 '" + listing.string() + "' '" + plan.string() + "'"), 0)
        << output;
    std::ifstream in(plan);
    std::stringstream text;
    text << in.rdbuf();
    // Two files that keep apart share a group; two that clash are each
    // compiled alone, so no group is written.
    if (c.passes)
        EXPECT_EQ(text.str(), "t\t" + a.string() + "\tunity_0\nt\t" + b.string() + "\tunity_0\n");
    else
        EXPECT_EQ(text.str(), "");
}

// Each instance is named after its case, e.g. CheckUnityTest.ChecksTheGroupsOfABuild/Macro.
INSTANTIATE_TEST_SUITE_P(Files, CheckUnityTest, ::testing::ValuesIn(kUnityCases),
                         [](const ::testing::TestParamInfo<UnityCase>& info) { return info.param.name; });

// Shared.cpp is listed for targets one and two of the same folder. It is expected to stay out of
// every group, and Own.cpp, then the only other source of one, is not grouped alone either, so the
// plan is empty.
TEST(CheckUnityGroups, ASourceTwoTargetsOfOneFolderShareStaysAlone) {
    const fs::path root = orbtest::scratchDir("check-unity-shared");
    // Removing first keeps files of an earlier run out of the listing's folder.
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path shared = root / "Shared.cpp", own = root / "Own.cpp", listing = root / "sources.txt",
                   plan = root / "groups.txt";
    std::ofstream(shared) << "int s() { return 1; }\n";
    std::ofstream(own) << "int o() { return 2; }\n";
    std::ofstream(listing) << "one\t" << root.string() << "\t" << shared.string() << "\n"
                           << "one\t" << root.string() << "\t" << own.string() << "\n"
                           << "two\t" << root.string() << "\t" << shared.string() << "\n";
    const std::string command = "python3 '" + std::string(ORB_TOOLS_DIR) +
                                "/unity/file_locals.py' --plan 16 '" + listing.string() + "' '" +
                                plan.string() + "'";
    // Only the exit status is checked here; the script's output is not captured.
    ASSERT_EQ(system(command.c_str()), 0);
    std::ifstream in(plan);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "");
    fs::remove_all(root);
}

// The batch size caps a group. With --plan 2 and five sources, F0 and F1 form unity_0, F2 and F3
// form unity_1, and F4 gets no line.
TEST(CheckUnityGroups, AGroupHoldsAtMostTheBatch) {
    const fs::path root = orbtest::scratchDir("check-unity-batch");
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path listing = root / "sources.txt", plan = root / "groups.txt";
    {
        // The listing stream lives in this block, so it is flushed and closed before the script
        // reads the file.
        std::ofstream list(listing);
        for (int i = 0; i < 5; ++i) {
            std::string name = "F";
            name += std::to_string(i);
            const fs::path src = root / (name + ".cpp");
            // Each file defines its own function f0 to f4, so no pair clashes and only the batch
            // size splits them.
            std::ofstream(src) << "int f" << i << "() { return " << i << "; }\n";
            list << "t\t" << root.string() << "\t" << src.string() << "\n";
        }
    }
    const std::string command = "python3 '" + std::string(ORB_TOOLS_DIR) +
                                "/unity/file_locals.py' --plan 2 '" + listing.string() + "' '" +
                                plan.string() + "'";
    ASSERT_EQ(system(command.c_str()), 0);
    std::ifstream in(plan);
    std::vector<std::string> groups;
    std::string line;
    while (std::getline(in, line)) groups.push_back(line.substr(line.rfind('\t') + 1));
    // Five files in groups of two: two groups of two, and the fifth alone.
    EXPECT_EQ(groups, (std::vector<std::string>{"unity_0", "unity_0", "unity_1", "unity_1"}));
    fs::remove_all(root);
}

}  // namespace
