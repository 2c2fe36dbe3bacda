// `make clean` removes the build folder and the sanitizer and fuzz builds
// made from its name, and nothing beside them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePaths.h"

namespace make_clean {

namespace fs = std::filesystem;

TEST(MakeClean, RemovesTheBuildFolderWithItsSanitizerAndFuzzBuilds) {
    const fs::path root = orbtest::scratchDir("make-clean");
    fs::remove_all(root);
    const fs::path build = root / "b";
    for (const fs::path& dir : {build, fs::path(build.string() + "-asan"), fs::path(build.string() + "-fuzz"),
                                root / "b-other", root / "kept"}) {
        fs::create_directories(dir / "sub");
        std::ofstream(dir / "sub" / "file") << "x";
    }
    // A make of its own, not a part of the one that may be running the tests.
    const std::string command = "env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u SANITIZE_BUILD make -s -C '" +
                                orbtest::sourceDir() + "' clean BUILD='" + build.string() +
                                "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    EXPECT_FALSE(fs::exists(build));
    EXPECT_FALSE(fs::exists(build.string() + "-asan"));
    EXPECT_FALSE(fs::exists(build.string() + "-fuzz"));
    EXPECT_TRUE(fs::exists(root / "b-other" / "sub" / "file"));
    EXPECT_TRUE(fs::exists(root / "kept" / "sub" / "file"));
    fs::remove_all(root);
}

}  // namespace make_clean
