#include "runtime/File.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "tests/support/KilledWrites.h"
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

// Holds a lock on a file the way a live writer holds its temporary file, from
// a process of its own (as a writer in another pid namespace would), until
// release() or the end of the object.
struct LockHolder {
    pid_t child = -1;
    int release_[2] = {-1, -1};

    explicit LockHolder(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
        child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            ::close(release_[1]);
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            struct flock l {};
            l.l_type = F_WRLCK;
            l.l_whence = SEEK_SET;
            const char ok = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &l) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            char c;
            (void)!::read(release_[0], &c, 1);  // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char ok = 'n';
        if (child < 0 || ::read(ready[0], &ok, 1) != 1 || ok != 'y') child = -1;
        ::close(ready[0]);
    }
    bool holds() const { return child > 0; }
    void release() {
        if (release_[1] >= 0) ::close(release_[1]);
        release_[1] = -1;
        if (child > 0) ::waitpid(child, nullptr, 0);
        child = -1;
    }
    ~LockHolder() { release(); }
};

// A write deletes every temporary file of the same file that no writer holds
// locked, whatever process id its name has and however new it is: its own
// process's, a running process's, a gone one's. A temporary file that a
// running writer holds is kept, and so is everything else in the folder.
TEST_F(FileTest, AWriteDeletesTheLeftoversNoWriterHolds) {
    const std::string path = (dir / "a.txt").string();
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    int status = 0;
    ::waitpid(gone, &status, 0);
    const std::string g = std::to_string(gone);
    const std::string self = std::to_string(::getpid());
    const std::string parent = std::to_string(::getppid());
    struct {
        std::string name;
        bool kept;
    } cases[] = {
        {"a.txt." + g + "-0.tmp", false},
        {"a.txt." + g + "-17.tmp", false},
        {"a.txt." + self + "-3.tmp", false},    // this process's own id
        {"a.txt." + parent + "-0.tmp", false},  // a running process's id
        {"a.txt.1-0.tmp", false},               // pid 1, in any container
        {"a.txt.1-18446744073709551615.tmp", false},
        {"a.txt." + self + "-4.tmp", true},  // locked: a writer is at work
        {"b.txt." + g + "-0.tmp", true},     // another file's
        {"a.txt." + g + ".tmp", true},       // not a writer's name
        {"a.txt.x" + g + "-0.tmp", true},
        {"a.txt.0-1.tmp", true},
        {"a.txt.5--1.tmp", true},
        {"a.txt.tmp", true},
    };
    for (const auto& c : cases) std::ofstream(dir / c.name) << "part";
    fs::create_directory(dir / ("a.txt." + g + "-5.tmp"));  // no file
    LockHolder writer((dir / ("a.txt." + self + "-4.tmp")).string());
    ASSERT_TRUE(writer.holds());

    runtime::File::writeTextDurably(path, "whole");
    EXPECT_EQ(runtime::File::readText(path, 100), "whole");
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), c.kept) << c.name;
    EXPECT_TRUE(fs::is_directory(dir / ("a.txt." + g + "-5.tmp")));

    // Its writer gone, the lock goes with it, and so does the file.
    writer.release();
    runtime::File::writeTextDurably(path, "again");
    EXPECT_FALSE(fs::exists(dir / ("a.txt." + self + "-4.tmp")));
}

// Leftovers under many names a writer's process id could give (this
// process's first thousand and a hundred and one of pid 1, two hours old)
// never make a write fail, and the write deletes them.
TEST_F(FileTest, LeftoversUnderManyNamesNeverMakeAWriteFail) {
    const std::string path = (dir / "a.txt").string();
    const timespec old[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
    std::vector<fs::path> leftovers;
    for (int n = 0; n < 1000; ++n)
        leftovers.push_back(dir / ("a.txt." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp"));
    for (int n = 0; n < 101; ++n) leftovers.push_back(dir / ("a.txt.1-" + std::to_string(n) + ".tmp"));
    for (const auto& p : leftovers) {
        std::ofstream(p) << "part";
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), old, 0), 0);
    }
    ASSERT_NO_THROW(runtime::File::writeTextDurably(path, "whole"));
    EXPECT_EQ(runtime::File::readText(path, 100), "whole");
    std::size_t left = 0;
    for (const auto& p : leftovers) left += fs::exists(p);
    EXPECT_EQ(left, 0u);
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

// A writer killed at any step of a write leaves the old or the new content
// whole, and the next write deletes what the killed one left. The rounds go on
// until kills have cut writes in their middle and kills have come after a
// write, so the test never passes without having done both.
TEST_F(FileTest, AKilledWriterLeavesOneWholeVersion) {
    const std::string path = (dir / "a.txt").string();
    // Version g: "g:" and 1 to 2 MiB of one letter.
    auto version = [](int g) {
        return std::to_string(g) + ":" + std::string((1 << 20) + (g % 3) * (1 << 19), 'a' + g % 26);
    };
    runtime::File::writeTextDurably(path, version(0));
    const orbtest::KilledWrites seen = orbtest::killWritesInRounds(
        dir, 60, 3,
        [&](int round) {
            for (int g = (round + 1) * 1000;; ++g) runtime::File::writeTextDurably(path, version(g));
        },
        [&](int round) {
            const std::string got = runtime::File::readText(path, 4 << 20);
            const int g = std::atoi(got.c_str());
            EXPECT_EQ(got, version(g)) << "round " << round << ": " << got.size() << " bytes";
            return g >= (round + 1) * 1000;
        });
    EXPECT_GE(seen.cutMidWrite, 1) << seen.rounds << " rounds";
    EXPECT_GE(seen.foundNewer, 1) << seen.rounds << " rounds";

    runtime::File::writeTextDurably(path, "last");
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

}  // namespace
