/*
 * Checks that Path::normalize turns backslashes into slashes, drops "." segments and repeated
 * slashes, and resolves ".." against earlier segments while keeping any it cannot climb out of. It
 * also checks that directory cuts at the last slash and that hasParentSegment matches ".." only as
 * a whole segment.
 */
#include "runtime/Path.h"

#include <gtest/gtest.h>

namespace {

using namespace runtime;

TEST(Path, Normalize) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a/b/c", "a/b/c"},
        {"a\\b\\c", "a/b/c"},
        {"a/./b", "a/b"},
        {"a/../b", "b"},
        {"a/b/../../c", "c"},
        {"../a", "../a"},
        {"../../a", "../../a"},
        {"a/../../b", "../b"},
        {"/a/b/", "/a/b"},
        {"a//b", "a/b"},
        {"a///b", "a/b"},
        {"//a", "/a"},
        {"http://x/y", "http://x/y"},
        {"C:/a", "C:/a"},
        {"C:///a", "C://a"},
        {"", ""},
        {".", ""},
        // The save folder: the storage folder's company and file folders and the
        // empty segment after its closing "/" are climbed out of.
        {"/home/u/.local/share/Tarnwick/VeloraRazizur//../../../Tarnwick", "/home/u/.local/share/Tarnwick"},
        {"/home/u/.local/share/Tarnwick/VeloraRazizur//../../../saves", "/home/u/.local/share/saves"},
    };
    for (const auto& c : cases) EXPECT_EQ(Path::normalize(c.in), c.out) << c.in;
}

TEST(Path, DirectoryAndParentSegments) {
    EXPECT_EQ(Path::directory("/a/b/c.sol"), "/a/b");
    EXPECT_EQ(Path::directory("c.sol"), "");
    EXPECT_TRUE(Path::hasParentSegment(".."));
    EXPECT_TRUE(Path::hasParentSegment("../x"));
    EXPECT_TRUE(Path::hasParentSegment("a/../b"));
    EXPECT_TRUE(Path::hasParentSegment("a\\..\\b"));
    EXPECT_TRUE(Path::hasParentSegment("a/.."));
    // Dots inside or beside a name, as in "a..b" or "..a", are not a parent segment: the ".." must
    // stand between separators or at an end.
    EXPECT_FALSE(Path::hasParentSegment("a..b"));
    EXPECT_FALSE(Path::hasParentSegment("..a/b.."));
    EXPECT_FALSE(Path::hasParentSegment(""));
}

}  // namespace
