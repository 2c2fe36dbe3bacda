#include "runtime/File.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Exception.h"
#include "tests/support/InChild.h"
#include "tests/support/KilledWrites.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/Unavailable.h"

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

// Everything under a folder, links not followed: each entry's type and, for
// a file, its content, for a link, its text.
std::map<std::string, std::string> snapshot(const fs::path& top) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const fs::file_status st = fs::symlink_status(p);
        std::string what = std::to_string(static_cast<int>(st.type())) + ":";
        if (fs::is_symlink(st)) {
            what += fs::read_symlink(p).string();
        } else if (fs::is_regular_file(st)) {
            std::ifstream in(p, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            what += text.str();
        }
        out[p.lexically_relative(top).string()] = what;
    }
    return out;
}

std::size_t countTemps(const fs::path& top) {
    std::size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(top)) n += e.path().extension() == ".tmp";
    return n;
}

// A write through a symbolic link replaces the file at the end of the chain
// of links and leaves every link as it was: an absolute link, a relative one
// (read from the link's own folder), a chain whose second link is relative
// to its own folder, not to the first link's, and a link to a file not made
// yet in a folder that exists. The temporary file is made beside the target,
// where a killed writer's leftover is cleaned up. The write names the target
// and gives the stamp of the file it put there, which a read through the
// link gives too.
TEST_F(FileTest, AWriteThroughALinkReplacesItsTargetAndKeepsTheLink) {
    fs::create_directories(dir / "saves");
    fs::create_directories(dir / "synced" / "deep");
    const std::string synced = (dir / "synced").string();
    struct C {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // path under dir, link text
        std::string target;                                      // under dir
        bool targetThere;
    } cases[] = {
        {"absolute", {{"saves/abs.sol", synced + "/abs.sol"}}, "synced/abs.sol", true},
        {"relative", {{"saves/rel.sol", "../synced/rel.sol"}}, "synced/rel.sol", true},
        {"chain",
         {{"saves/chain.sol", "../synced/hop.sol"}, {"synced/hop.sol", "deep/chain.sol"}},
         "synced/deep/chain.sol",
         true},
        {"dangling", {{"saves/new.sol", "../synced/new.sol"}}, "synced/new.sol", false},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir / c.target;
        if (c.targetThere) std::ofstream(target) << "old";
        const fs::path leftover = target.string() + ".1-0.tmp";
        std::ofstream(leftover) << "part";
        for (const auto& [at, text] : c.links) fs::create_symlink(text, dir / at);
        const std::string link = (dir / c.links.front().first).string();
        std::optional<runtime::File::Stamp> before;
        for (const std::string& text : {std::string("first"), std::string("second, longer")}) {
            runtime::File::Written written;
            ASSERT_NO_THROW(written = runtime::File::writeTextDurably(link, text));
            EXPECT_TRUE(fs::equivalent(written.target, target)) << written.target;
            runtime::File::Stamp read;
            EXPECT_EQ(runtime::File::readText(link, 100, &read), text);  // read through the link
            EXPECT_EQ(read, written.stamp);
            EXPECT_EQ(runtime::File::stampOf(target.string()), written.stamp);
            EXPECT_NE(before, written.stamp);
            before = written.stamp;
            EXPECT_EQ(runtime::File::readText(target.string(), 100), text);
            for (const auto& [at, linkText] : c.links) {
                EXPECT_TRUE(fs::is_symlink(dir / at)) << at;
                EXPECT_EQ(fs::read_symlink(dir / at).string(), linkText) << at;
            }
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        }
        EXPECT_FALSE(fs::exists(leftover));
        EXPECT_EQ(countTemps(dir), 0u);
    }
}

// A stamp tells whether the file at a path changed: another file renamed
// over it, or a write in place, gives another; a path with nothing at it,
// or a link to nothing, has none.
TEST_F(FileTest, AStampTellsWhetherTheFileAtAPathChanged) {
    const std::string path = (dir / "a.txt").string();
    EXPECT_EQ(runtime::File::stampOf(path), std::nullopt);
    fs::create_symlink("missing.txt", dir / "dangling.txt");
    EXPECT_EQ(runtime::File::stampOf((dir / "dangling.txt").string()), std::nullopt);
    const runtime::File::Stamp written = runtime::File::writeTextDurably(path, "one").stamp;
    EXPECT_EQ(written.size, 3);
    EXPECT_EQ(runtime::File::stampOf(path), written);
    std::ofstream(dir / "other.txt") << "two";
    fs::rename(dir / "other.txt", path);
    const std::optional<runtime::File::Stamp> replaced = runtime::File::stampOf(path);
    ASSERT_TRUE(replaced);
    EXPECT_NE(replaced->inode, written.inode);
    std::ofstream(path) << "three";
    const std::optional<runtime::File::Stamp> inPlace = runtime::File::stampOf(path);
    ASSERT_TRUE(inPlace);
    EXPECT_EQ(inPlace->inode, replaced->inode);
    EXPECT_NE(inPlace, replaced);
}

// Deleting a file through a link deletes its target and keeps the link, so
// the next write goes to the target again; links that lead to no file are
// left as they are.
TEST_F(FileTest, ADeleteThroughALinkDeletesItsTargetAndKeepsTheLink) {
    fs::create_directories(dir / "saves");
    fs::create_directories(dir / "synced");
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "synced" / "a.sol") << "data";
    fs::create_symlink("../synced/a.sol", dir / "saves" / "a.sol");
    fs::create_symlink("folder", dir / "to-folder.sol");
    fs::create_symlink("missing/x.sol", dir / "to-missing.sol");

    const std::string link = (dir / "saves" / "a.sol").string();
    ASSERT_NO_THROW(runtime::File::remove(link));
    EXPECT_FALSE(fs::exists(dir / "synced" / "a.sol"));
    EXPECT_TRUE(fs::is_symlink(link));
    ASSERT_NO_THROW(runtime::File::remove(link));  // a dangling link: nothing to delete
    EXPECT_TRUE(fs::is_symlink(link));
    ASSERT_NO_THROW(runtime::File::writeTextDurably(link, "again"));
    EXPECT_EQ(runtime::File::readText((dir / "synced" / "a.sol").string(), 100), "again");

    for (const char* other : {"to-folder.sol", "to-missing.sol"}) {
        SCOPED_TRACE(other);
        EXPECT_NO_THROW(runtime::File::remove((dir / other).string()));
        EXPECT_TRUE(fs::is_symlink(dir / other));
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

// A write through links that lead to no file is refused with its reason, and
// nothing anywhere is made or replaced: a link to a folder, to a pipe, into a
// folder that does not exist, under a file, links that go round, and a chain
// longer than the system follows, which is no loop.
TEST_F(FileTest, AWriteThroughALinkToNoFileIsRefusedAndChangesNothing) {
    fs::create_directories(dir / "folder" / "inside");
    const std::string pipe = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::ofstream(dir / "plain.txt") << "plain";
    struct C {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;
        const char* reason;
    };
    std::vector<C> cases = {
        {"folder", {{"to-folder.sol", "folder"}}, ", which is a folder, not a file"},
        {"pipe", {{"to-pipe.sol", pipe}}, ", which is not a regular file"},
        {"missing folder",
         {{"to-missing.sol", "missing/x.sol"}},
         "missing/x.sol, in a folder that does not exist"},
        {"under a file", {{"under-file.sol", "plain.txt/x.sol"}}, ", in a folder that does not exist"},
        {"loop",
         {{"loop-a.sol", "loop-b.sol"}, {"loop-b.sol", "loop-a.sol"}},
         "go round in a loop, back to "},
        {"itself", {{"self.sol", "self.sol"}}, "go round in a loop, back to "},
        // The kernel follows the folders on the way itself, and cannot tell
        // a loop from a long chain there.
        {"through a loop", {{"via.sol", "self.sol/x.sol"}}, "Too many levels of symbolic links"},
    };
    // 41 links one after another, to a plain file.
    C chain{"a chain of 41", {}, "its chain of links is too long: more than 40 links"};
    for (int i = 0; i < 41; ++i)
        chain.links.emplace_back(
            "chain-" + std::to_string(i) + ".sol",
            i == 40 ? std::string("plain.txt") : "chain-" + std::to_string(i + 1) + ".sol");
    cases.push_back(chain);
    for (const C& c : cases)
        for (const auto& [at, text] : c.links)
            if (!fs::is_symlink(fs::symlink_status(dir / at))) fs::create_symlink(text, dir / at);
    const auto before = snapshot(dir);
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = (dir / c.links.front().first).string();
        try {
            runtime::File::writeTextDurably(link, "new");
            ADD_FAILURE() << "written";
        } catch (const runtime::File::WriteError& e) {
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
            EXPECT_NE(e.text().find(link), std::string::npos) << e.text();
            EXPECT_NE(e.text().find(e.reason()), std::string::npos) << e.text();
            if (std::string(c.name).rfind("a chain", 0) == 0) {
                EXPECT_EQ(e.reason().find("loop"), std::string::npos) << e.reason();
            }
        }
    }
    EXPECT_EQ(snapshot(dir), before);
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
}

// A write that fails says why with the system's text for the error of the
// step that failed, and the old content stays whole with no temporary file
// left. Each case runs in a child of its own: a file size limit, another
// user, a small or read-only disk mounted where only the child sees it.
// The disks need a mount namespace (root, and a machine that allows it); a
// case that cannot be set up is unavailable (a failure under CI=true).
struct FailedWriteSetup {
    std::string write;  // the file written
    std::string old;    // the file whose content must stay "old"
};
struct FailedWriteCase {
    const char* name;
    const char* reason;
    std::function<FailedWriteSetup(const fs::path& folder)>
        setUp;  // in the child; empty write: cannot be set up
};
void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.name; }

const FailedWriteCase kFailedWrites[] = {
    {"file too large", "File too large",
     [](const fs::path& f) {
         std::ofstream(f / "a.txt") << "old";
         ::signal(SIGXFSZ, SIG_IGN);
         rlimit small{16, RLIM_INFINITY};
         ::setrlimit(RLIMIT_FSIZE, &small);
         return FailedWriteSetup{(f / "a.txt").string(), (f / "a.txt").string()};
     }},
    {"folder is a file", "Not a directory",
     [](const fs::path& f) {
         std::ofstream(f / "a.txt") << "old";
         return FailedWriteSetup{(f / "a.txt" / "b.txt").string(), (f / "a.txt").string()};
     }},
    {"no permission", "Permission denied",
     [](const fs::path& f) {
         std::ofstream(f / "a.txt") << "old";
         // Root writes anywhere: the write is done as another user then.
         if (::geteuid() == 0) {
             if (::setgid(65534) != 0 || ::setuid(65534) != 0) return FailedWriteSetup{};
         } else {
             fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec);
         }
         return FailedWriteSetup{(f / "a.txt").string(), (f / "a.txt").string()};
     }},
    {"disk full", "No space left on device",
     [](const fs::path& f) {
         if (!orbtest::ownMountNamespace() || !orbtest::mountSmallDisk(f.string(), 64))
             return FailedWriteSetup{};
         std::ofstream(f / "a.txt") << "old";
         const int fill = ::open((f / "fill").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
         const std::string block(4096, 'f');
         while (fill >= 0 && ::write(fill, block.data(), block.size()) > 0) {
         }
         ::close(fill);
         return FailedWriteSetup{(f / "a.txt").string(), (f / "a.txt").string()};
     }},
    {"read-only disk", "Read-only file system",
     [](const fs::path& f) {
         if (!orbtest::ownMountNamespace() || !orbtest::mountSmallDisk(f.string(), 64))
             return FailedWriteSetup{};
         std::ofstream(f / "a.txt") << "old";
         if (::mount(nullptr, f.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
             return FailedWriteSetup{};
         return FailedWriteSetup{(f / "a.txt").string(), (f / "a.txt").string()};
     }},
};

struct FailedWriteTest : FileTest, ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(FailedWriteTest, SaysWhyAndKeepsTheOldContent) {
    const FailedWriteCase& c = GetParam();
    const fs::path folder = dir / "w";
    fs::create_directories(folder);
    // Another user may look in, and not write.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const std::string got = orbtest::inChild([&]() -> std::string {
        const FailedWriteSetup s = c.setUp(folder);
        if (s.write.empty()) return "unavailable";
        std::string out;
        try {
            runtime::File::writeTextDurably(s.write, std::string(100000, 'x'));
            out = "written";
        } catch (const runtime::File::WriteError& e) {
            out = e.reason() + "|" + e.text();
        }
        if (runtime::File::readText(s.old, 100) != "old") out += "|old content lost";
        if (countTemps(folder) != 0) out += "|temporary file left";
        return out;
    });
    fs::permissions(folder, fs::perms::owner_all);
    if (got == "unavailable")
        ORB_UNAVAILABLE() << c.name << ": cannot be set up here (it needs root and a mount namespace)";
    EXPECT_EQ(got.substr(0, got.find('|')), c.reason) << got;
    EXPECT_EQ(got.find("|old content lost"), std::string::npos) << got;
    EXPECT_EQ(got.find("|temporary file left"), std::string::npos) << got;
}

// A case's words as a test name: "read-only disk" is ReadOnlyDisk.
std::string testName(const ::testing::TestParamInfo<FailedWriteCase>& info) {
    std::string name;
    bool upper = true;
    for (const char* p = info.param.name; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (!std::isalnum(c)) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(c)) : *p;
        upper = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedWriteTest, ::testing::ValuesIn(kFailedWrites), testName);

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
