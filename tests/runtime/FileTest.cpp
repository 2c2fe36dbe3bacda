#include "runtime/File.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

#include "runtime/Exception.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

struct FileTest : ::testing::Test {
    fs::path dir = orbtest::scratchDir("orb-file");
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

// A write that fails (here: the process may not make files larger than 16
// bytes) keeps the old content, leaves no temporary file, and the next write
// that can succeed does.
TEST_F(FileTest, AFailedWriteKeepsTheOldContentAndTheNextOneSucceeds) {
    const std::string path = (dir / "a.txt").string();
    runtime::File::writeTextDurably(path, "old");
    // A leftover under the name a writer once used is not in the way.
    fs::create_directories(path + ".tmp/keep");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit small{16, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &small);
        int code = 0;
        try {
            runtime::File::writeTextDurably(path, std::string(1000, 'x'));
            code |= 1;  // written beyond the limit
        } catch (const runtime::Exception&) {
        }
        if (runtime::File::readText(path, 100) != "old") code |= 2;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".tmp" && e.path().filename() != "a.txt.tmp")
                code |= 4;  // the failed write's temporary file stayed
        try {
            runtime::File::writeTextDurably(path, "new");
        } catch (const runtime::Exception&) {
            code |= 8;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(runtime::File::readText(path, 100), "new");
    // A file of its own cannot be replaced by a text into a missing folder.
    EXPECT_THROW(runtime::File::writeTextDurably((dir / "missing" / "b.txt").string(), "x"),
                 runtime::Exception);
}

// A write deletes the temporary files that killed writers of the same file
// left (their process is gone and they are a minute old), and nothing else.
TEST_F(FileTest, AWriteDeletesOnlyTheLeftoversOfKilledWriters) {
    const std::string path = (dir / "a.txt").string();
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    int status = 0;
    ::waitpid(gone, &status, 0);
    const std::string g = std::to_string(gone);
    const std::string parent = std::to_string(::getppid());
    struct {
        std::string name;
        bool old;
        bool kept;
    } cases[] = {
        {"a.txt." + g + "-0.tmp", true, false},     {"a.txt." + g + "-17.tmp", true, false},
        {"a.txt." + g + "-1.tmp", false, true},      // still recent
        {"a.txt." + parent + "-0.tmp", true, true},  // its writer runs
        {"b.txt." + g + "-0.tmp", true, true},       // another file's
        {"a.txt." + g + ".tmp", true, true},         // not a writer's name
        {"a.txt.x" + g + "-0.tmp", true, true},     {"a.txt.tmp", true, true},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / c.name) << "part";
        if (c.old) {
            const timespec times[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, (dir / c.name).c_str(), times, 0), 0);
        }
    }
    runtime::File::writeTextDurably(path, "whole");
    EXPECT_EQ(runtime::File::readText(path, 100), "whole");
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), c.kept) << c.name;
}

// Only regular files are read, and none beyond its limit: a folder, a device,
// a pipe without a writer and a link to a device are refused at once with a
// reason, never read without end or waited on.
TEST_F(FileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    const std::string file = (dir / "data.bin").string();
    runtime::File::writeTextDurably(file, std::string("\x89PNG\0\1", 6));
    const std::string pipe = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zeroLink = (dir / "zero.json").string();
    fs::create_symlink("/dev/zero", zeroLink);
    const std::string fileLink = (dir / "link.bin").string();
    fs::create_symlink(file, fileLink);

    EXPECT_EQ(runtime::File::readBytes(file, 6), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 1}));
    EXPECT_EQ(runtime::File::readBytes(fileLink, 6).size(), 6u);
    struct C {
        std::string path;
        std::size_t limit;
        const char* reason;
    };
    const C cases[] = {
        {dir.string(), 1000, "it is a folder, not a file"},
        {"/dev/zero", 1000, "not a regular file"},
        {zeroLink, 1000, "not a regular file"},
        {pipe, 1000, "not a regular file"},
        {file, 5, "larger than 5 bytes"},
        {(dir / "none").string(), 1000, "No such file"},
    };
    for (const C& c : cases) {
        for (bool asText : {false, true}) {
            try {
                if (asText) {
                    runtime::File::readText(c.path, c.limit);
                } else {
                    runtime::File::readBytes(c.path, c.limit);
                }
                ADD_FAILURE() << c.path << " was read";
            } catch (const runtime::Exception& e) {
                EXPECT_NE(e.text().find(c.path), std::string::npos) << e.text();
                EXPECT_NE(e.text().find(c.reason), std::string::npos) << e.text();
            }
        }
    }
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
