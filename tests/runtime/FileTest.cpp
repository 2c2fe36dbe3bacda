#include "runtime/File.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "runtime/Exception.h"

namespace {

namespace fs = std::filesystem;

struct FileTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("orb-file-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(FileTest, WriteReadRemove) {
    const std::string path = (dir / "a.txt").string();
    EXPECT_FALSE(runtime::File::exists(path));
    runtime::File::writeTextDurably(path, "first");
    EXPECT_EQ(runtime::File::readText(path, 100), "first");
    runtime::File::writeTextDurably(path, "second, longer");
    EXPECT_EQ(runtime::File::readText(path, 100), "second, longer");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_THROW(runtime::File::readText(path, 5), runtime::Exception);  // larger than allowed
    runtime::File::remove(path);
    EXPECT_FALSE(runtime::File::exists(path));
    EXPECT_NO_THROW(runtime::File::remove(path));  // already gone
    EXPECT_THROW(runtime::File::readText(path, 100), runtime::Exception);
    EXPECT_FALSE(runtime::File::exists(dir.string()));  // a folder is no file
    EXPECT_TRUE(runtime::File::isDirectory(dir.string()));
    runtime::File::createDirectories((dir / "x" / "y").string());
    EXPECT_TRUE(runtime::File::isDirectory((dir / "x" / "y").string()));
}

TEST_F(FileTest, AFailedWriteKeepsTheOldContent) {
    const std::string path = (dir / "a.txt").string();
    runtime::File::writeTextDurably(path, "old");
    // The temporary file cannot be made: a folder is in its place.
    fs::create_directories(path + ".tmp");
    fs::create_directories(path + ".tmp/keep");
    EXPECT_THROW(runtime::File::writeTextDurably(path, "new"), runtime::Exception);
    EXPECT_EQ(runtime::File::readText(path, 100), "old");
    // A file of its own cannot be replaced by a text into a missing folder.
    EXPECT_THROW(runtime::File::writeTextDurably((dir / "missing" / "b.txt").string(), "x"),
                 runtime::Exception);
}

// A writer killed at a random moment leaves the old or the new content whole.
TEST_F(FileTest, AKilledWriterLeavesOneWholeVersion) {
    const std::string path = (dir / "a.txt").string();
    const std::string a(1 << 20, 'a');
    const std::string b(1 << 21, 'b');
    runtime::File::writeTextDurably(path, a);
    std::mt19937 rng(7);
    for (int round = 0; round < 12; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) runtime::File::writeTextDurably(path, i % 2 ? a : b);
        }
        ::usleep(2000 + rng() % 30000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::string got = runtime::File::readText(path, 1 << 22);
        EXPECT_TRUE(got == a || got == b) << "round " << round << ": " << got.size() << " bytes";
    }
}

}  // namespace
