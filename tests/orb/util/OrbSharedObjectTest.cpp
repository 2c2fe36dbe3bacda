#include "orb/util/OrbSharedObject.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include "SaveTestSupport.h"
#include "runtime/Exception.h"
#include "stagekit/errors/Error.h"
#include "tests/support/InChild.h"

namespace {

using orb::util::OrbSharedObject;
using orbtest::fs::path;
using runtime::Dynamic;
using stagekit::net::SharedObjectFlushStatus;

struct OrbSharedObjectTest : orbtest::SaveFolder {};

TEST_F(OrbSharedObjectTest, FilePathsForNamesAndLocalPaths) {
    const std::string b = base.string();
    struct {
        std::string localPath, name, file;
    } cases[] = {
        {"", "VeloraRazizur", b + "/Tarnwick/VeloraRazizur.sol"},
        {"", "orb", b + "/Tarnwick/orb.sol"},
        {"Tarnwick", "orb", b + "/Tarnwick/orb.sol"},
        {"saves", "slot1", b + "/saves/slot1.sol"},
        {"a/b", "x", b + "/a/b/x.sol"},
        {"a..b", "x", b + "/a..b/x.sol"},
        {"", "saves/level", b + "/Tarnwick/#saves/level.sol"},
        {"", "a//b/", b + "/Tarnwick/#a/b.sol"},
        {"", "/level", b + "/Tarnwick/level.sol"},
        {"", "a/b/c", b + "/Tarnwick/#a/#b/c.sol"},
    };
    for (const auto& c : cases) EXPECT_EQ(OrbSharedObject::getPath(c.localPath, c.name), c.file) << c.name;
    EXPECT_EQ(OrbSharedObject::__getPath("", "orb"), b + "/Tarnwick/VeloraRazizur///orb.sol");
    EXPECT_THROW(OrbSharedObject::getPath("../x", "orb"), stagekit::errors::Error);
}

TEST_F(OrbSharedObjectTest, DefaultFolderFromTheCompany) {
    EXPECT_EQ(OrbSharedObject::getDefaultLocalPath(), "Tarnwick");
    app->meta.set("company", "My Co");
    EXPECT_EQ(OrbSharedObject::getDefaultLocalPath(), "My-Co");
    app->meta.set("company", "");
    EXPECT_EQ(OrbSharedObject::getDefaultLocalPath(), "Orb");
    app->meta.remove("company");
    EXPECT_EQ(OrbSharedObject::getDefaultLocalPath(), "Orb");
    // Without a company the storage folder is the platform's default one.
    EXPECT_EQ(OrbSharedObject::getPath("", "x"), (base / "Orb" / "x.sol").string());
}

TEST_F(OrbSharedObjectTest, BadNamesAndClimbingPathsAreRefused) {
    auto message = [](const std::optional<std::string>& name, const std::optional<std::string>& local) {
        try {
            OrbSharedObject::getLocal(name, local);
        } catch (const stagekit::errors::Error& e) {
            return e.message;
        }
        return std::string("(accepted)");
    };
    EXPECT_EQ(message("", std::nullopt), "Error: Invalid name:\"\".");
    EXPECT_EQ(message(std::nullopt, std::nullopt), "Error: Invalid name:\"null\".");
    for (const char* p : {"../x", "a/../b", "..", "a/..", "..\\x", "a\\..\\b"})
        EXPECT_EQ(message("orb", std::string(p)), "../ not allowed in localPath") << p;
    EXPECT_EQ(message("orb", std::string("a..b")), "(accepted)");
    EXPECT_EQ(OrbSharedObject::all->size(), 1u);  // nothing refused was cached
}

TEST_F(OrbSharedObjectTest, OneObjectPerFileReadOnlyOnce) {
    writeFile(companyFolder() / "orb.sol", "oy1:xi5g");
    auto a = OrbSharedObject::getLocal("orb");
    EXPECT_EQ(a->data["x"].asInt(), 5);
    EXPECT_EQ(a->__localPath, "Tarnwick");
    EXPECT_EQ(a->__name, "orb");
    writeFile(companyFolder() / "orb.sol", "oy1:xi6g");
    EXPECT_EQ(OrbSharedObject::getLocal("orb"), a);
    EXPECT_EQ(a->data["x"].asInt(), 5);
    // The default folder named as a path is the same file, so the same record.
    EXPECT_EQ(OrbSharedObject::getLocal("orb", std::string("Tarnwick")), a);
    EXPECT_NE(OrbSharedObject::getLocal("orb", std::string("other")), a);
}

TEST_F(OrbSharedObjectTest, UnreadableFilesGiveAnEmptyRecordAndStayUntouched) {
    const std::string bad[] = {"oy1:x", "garbage", "i5", "oy1:xi5gEXTRA", "oy1:xy99:ab",
                               std::string(3000, 'a'), "oy1:xcy12:orb.OrbBasicgg",
                               // Four million nulls from sixteen bytes.
                               "oy1:xau4000000hg"};
    int i = 0;
    for (const std::string& text : bad) {
        const std::string name = "bad" + std::to_string(i++);
        writeFile(companyFolder() / (name + ".sol"), text);
        auto so = OrbSharedObject::getLocal(name);
        EXPECT_TRUE(so->data.isRecord()) << text;
        EXPECT_EQ(so->data.size(), 0u) << text;
        EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
        EXPECT_EQ(contentOf(companyFolder() / (name + ".sol")), text);  // kept until a real write
        so->data.asRecord().set("k", 1);
        EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
        EXPECT_EQ(contentOf(companyFolder() / (name + ".sol")), "oy1:ki1g");
    }
    // A file too large to be a save is not read at all.
    writeFile(companyFolder() / "huge.sol", "o");
    orbtest::fs::resize_file(companyFolder() / "huge.sol", std::uintmax_t(65) << 20);
    EXPECT_EQ(OrbSharedObject::getLocal("huge")->data.size(), 0u);
}

// Whatever stands at a save path that is no regular file within the bound
// (a folder, a pipe without a writer, a link to a device, links round in a
// loop, a huge sparse file) is refused at once with one line on standard
// error, and left as it is; the slot starts empty.
TEST_F(OrbSharedObjectTest, ASavePathThatIsNoFileIsReportedAndLeftAsItIs) {
    const path folder = companyFolder() / "folder.sol";
    orbtest::fs::create_directories(folder / "inside");
    const path pipe = companyFolder() / "pipe.sol";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const path zero = companyFolder() / "zero.sol";
    orbtest::fs::create_symlink("/dev/zero", zero);
    const path loop = companyFolder() / "loop.sol";
    orbtest::fs::create_symlink("loop.sol", loop);
    const path huge = companyFolder() / "huge.sol";
    writeFile(huge, "o");
    orbtest::fs::resize_file(huge, std::uintmax_t(3) << 30);
    struct {
        const char* name;
        path at;
        orbtest::fs::file_type type;
        const char* reason;
    } cases[] = {
        {"folder", folder, orbtest::fs::file_type::directory, "it is a folder, not a file"},
        {"pipe", pipe, orbtest::fs::file_type::fifo, "not a regular file"},
        {"zero", zero, orbtest::fs::file_type::character, "not a regular file"},
        {"loop", loop, orbtest::fs::file_type::symlink, "Too many levels of symbolic links"},
        {"huge", huge, orbtest::fs::file_type::regular, "larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        auto so = OrbSharedObject::getLocal(std::string(c.name));
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(so->data.isRecord());
        EXPECT_EQ(so->data.size(), 0u);
        EXPECT_NE(err.find("Save file "), std::string::npos) << err;
        EXPECT_NE(err.find(c.at.string()), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_NE(err.find("is unreadable"), std::string::npos) << err;
        EXPECT_NE(err.find("it starts empty"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ((c.type == orbtest::fs::file_type::symlink ? orbtest::fs::symlink_status(c.at)
                                                             : orbtest::fs::status(c.at))
                      .type(),
                  c.type);
    }
    EXPECT_TRUE(orbtest::fs::exists(folder / "inside"));
    EXPECT_EQ(orbtest::fs::file_size(huge), std::uintmax_t(3) << 30);
}

// A save folder thousands of characters long: each quote of its path in the
// line is cut, the one inside the system's reason too.
TEST_F(OrbSharedObjectTest, EveryQuoteOfALongSavePathIsCut) {
    std::string local = std::string(250, 'd');
    for (int i = 0; i < 11; ++i) local += "/" + std::string(250, 'd');
    const path folder = base / local;
    orbtest::fs::create_directories(folder);
    orbtest::fs::create_symlink("slot.sol", folder / "slot.sol");
    ::testing::internal::CaptureStderr();
    auto so = OrbSharedObject::getLocal(std::string("slot"), local);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(so->data.size(), 0u);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("Too many levels of symbolic links"), std::string::npos) << err;
    EXPECT_EQ(err.find(folder.string()), std::string::npos) << "a quote of the whole path: " << err;
    EXPECT_LT(err.size(), 1000u) << err;
}

TEST_F(OrbSharedObjectTest, FlushWritesTheDataTextAndEmptyRecordsWriteNothing) {
    auto so = OrbSharedObject::getLocal("VeloraRazizur");
    const path file = companyFolder() / "VeloraRazizur.sol";
    EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_FALSE(orbtest::fs::exists(file));  // nothing to write, no file
    so->data.asRecord().set("volume", 0.5);
    so->data.asRecord().set("mute", false);
    EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_EQ(contentOf(file), "oy6:volumed0.5y4:mutefg");
    // Every field removed: the old file goes, so the fields do not come back.
    so->data.asRecord().remove("volume");
    so->data.asRecord().remove("mute");
    EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_FALSE(orbtest::fs::exists(file));

    so->data.asRecord().set("a", 1);
    so->flush();
    so->clear();
    EXPECT_EQ(so->data.size(), 0u);
    EXPECT_FALSE(orbtest::fs::exists(file));
}

// A record holding a sparse array is written and read back as it was, and a
// save that an earlier writer made with long runs of nulls reads.
TEST_F(OrbSharedObjectTest, SparseArraysSaveAndReadBack) {
    runtime::DynArray map(200000);
    map[7] = Dynamic(1);
    map[150000] = Dynamic("x");
    auto so = OrbSharedObject::getLocal("sparse");
    so->data.asRecord().set("map", Dynamic(map));
    ASSERT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
    writeFile(companyFolder() / "earlier.sol", "oy3:mapai1u10000i2hg");

    OrbSharedObject::all = nullptr;  // read the files afresh
    const Dynamic back = OrbSharedObject::getLocal("sparse")->data["map"];
    ASSERT_TRUE(back.isArray());
    ASSERT_EQ(back.asArray().size(), map.size());
    for (std::size_t i = 0; i < map.size(); ++i) ASSERT_EQ(back.asArray()[i], map[i]) << i;
    const Dynamic earlier = OrbSharedObject::getLocal("earlier")->data["map"];
    ASSERT_TRUE(earlier.isArray());
    EXPECT_EQ(earlier.asArray().size(), 10002u);
    EXPECT_EQ(earlier.asArray()[10001], Dynamic(2));
}

TEST_F(OrbSharedObjectTest, ReadsThePlatformsOwnPlaceWhenTheFileIsMissing) {
    writeFile(base / "Tarnwick" / "VeloraRazizur" / "old.sol", "oy1:ai1g");
    auto so = OrbSharedObject::getLocal("old");
    EXPECT_EQ(so->data["a"].asInt(), 1);
    so->data.asRecord().set("b", 2);
    so->flush();
    EXPECT_EQ(contentOf(companyFolder() / "old.sol"), "oy1:ai1y1:bi2g");
}

TEST_F(OrbSharedObjectTest, AWriteThatCannotHappenIsPending) {
    writeFile(base / "blocked", "a file where the folder would be");
    auto so = OrbSharedObject::getLocal("x", std::string("blocked"));
    so->data.asRecord().set("a", 1);
    EXPECT_EQ(so->flush(), SharedObjectFlushStatus::PENDING);
    EXPECT_EQ(so->data["a"].asInt(), 1);  // kept in memory
}

// The platform's own flush writes only what can be read back too: a record
// one value beyond the reader's bound is a pending write that leaves the
// stored file as it was.
TEST_F(OrbSharedObjectTest, ThePlatformFlushRefusesWhatCannotBeReadBack) {
    stagekit::net::SharedObject so;
    so.__localPath = "plain";
    so.__name = "big";
    const std::string file = stagekit::net::SharedObject::__getPath(so.__localPath, so.__name);
    so.data.asRecord().set("a", 1);
    ASSERT_EQ(so.flush(), SharedObjectFlushStatus::FLUSHED);
    // {a: 1, text: t} costs 5 + |t| / 8 values: here one more than the bound.
    so.data.asRecord().set("text", std::string(((std::size_t(1) << 22) - 4) * 8, 'a'));
    EXPECT_EQ(so.flush(), SharedObjectFlushStatus::PENDING);
    EXPECT_EQ(contentOf(file), "oy1:ai1g");
}

// Every path under a folder, links not followed.
std::set<std::string> pathsUnder(const path& top) {
    std::set<std::string> out;
    for (const auto& e : orbtest::fs::recursive_directory_iterator(top)) out.insert(e.path().string());
    return out;
}

// A save file that is a symbolic link (into a synced folder, say) is read
// and written at the link's target, and stays a link: written twice, read
// afresh through the link. A link to a save not made yet, in a folder that
// exists, makes it there; the platform's own flush follows links too.
TEST_F(OrbSharedObjectTest, ASaveThroughALinkIsWrittenAtItsTargetAndStaysALink) {
    const path synced = base / "synced";
    writeFile(synced / "orb.sol", "oy1:xi5g");
    orbtest::fs::create_directories(companyFolder());
    const path link = companyFolder() / "orb.sol";
    orbtest::fs::create_symlink("../synced/orb.sol", link);
    const path dangling = companyFolder() / "new.sol";
    orbtest::fs::create_symlink("../synced/new.sol", dangling);

    auto so = OrbSharedObject::getLocal("orb");
    EXPECT_EQ(so->data["x"].asInt(), 5);
    so->data.asRecord().set("x", 6);
    ASSERT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
    so->data.asRecord().set("y", 7);
    ASSERT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_TRUE(orbtest::fs::is_symlink(link));
    EXPECT_EQ(orbtest::fs::read_symlink(link), "../synced/orb.sol");
    EXPECT_EQ(contentOf(synced / "orb.sol"), "oy1:xi6y1:yi7g");

    auto fresh = OrbSharedObject::getLocal("new");
    EXPECT_EQ(fresh->data.size(), 0u);
    fresh->data.asRecord().set("n", 1);
    ASSERT_EQ(fresh->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_TRUE(orbtest::fs::is_symlink(dangling));
    EXPECT_EQ(contentOf(synced / "new.sol"), "oy1:ni1g");

    // The platform's own flush writes through a link the same way.
    stagekit::net::SharedObject plain;
    plain.__localPath = "plain";
    plain.__name = "linked";
    const path plainFile = stagekit::net::SharedObject::__getPath(plain.__localPath, plain.__name);
    orbtest::fs::create_directories(plainFile.parent_path());
    orbtest::fs::create_symlink(synced / "plain.sol", plainFile);
    plain.data.asRecord().set("p", 3);
    ASSERT_EQ(plain.flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_TRUE(orbtest::fs::is_symlink(plainFile));
    EXPECT_EQ(contentOf(synced / "plain.sol"), "oy1:pi3g");

    OrbSharedObject::all = nullptr;  // read the files afresh
    EXPECT_EQ(OrbSharedObject::getLocal("orb")->data["y"].asInt(), 7);
    EXPECT_EQ(OrbSharedObject::getLocal("new")->data["n"].asInt(), 1);
    for (const auto& e : orbtest::fs::recursive_directory_iterator(base))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

// A changed record is written over a save that another program made since
// this one read or wrote it (replaced whole, written in place, made where
// there was none, at the end of the save's link): the last writer wins, and
// one line says so, naming where the link leads. The next write, with no
// other program's between, says nothing.
TEST_F(OrbSharedObjectTest, AChangedRecordReplacesAnotherProgramsSaveWithOneLine) {
    enum class Other { Replaces, WritesInPlace, Makes };
    struct {
        const char* name;
        Other other;
        bool linked;
    } cases[] = {
        {"replaced", Other::Replaces, false},
        {"inplace", Other::WritesInPlace, false},
        {"made", Other::Makes, false},
        {"linked", Other::Replaces, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const path file = companyFolder() / (std::string(c.name) + ".sol");
        const path saved = c.linked ? base / "synced" / (std::string(c.name) + ".sol") : file;
        orbtest::fs::create_directories(saved.parent_path());
        if (c.other != Other::Makes) writeFile(saved, "oy10:generationi1000g");
        if (c.linked) orbtest::fs::create_symlink(saved, file);
        auto so = OrbSharedObject::getLocal(std::string(c.name));
        so->data.asRecord().set("generation", 1001);
        if (c.other == Other::Replaces) replaceFile(saved, "oy10:generationi7g");
        if (c.other != Other::Replaces) writeFile(saved, "oy10:generationi7g");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
        const std::string link = c.linked ? ", a link to " + saved.string() + "," : "";
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Save file " + file.string() + link + " was changed by another program; it is replaced\n");
        EXPECT_EQ(contentOf(saved), "oy10:generationi1001g");
        EXPECT_EQ(orbtest::fs::is_symlink(file), c.linked);

        so->data.asRecord().set("generation", 1002);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(contentOf(saved), "oy10:generationi1002g");
    }
}

// An unchanged record over a file that no longer holds a save (emptied in
// place, deleted, bytes that are no save written over it; at the end of the
// save's link too) is written again, so the next start reads it: an emptied
// file with its line, one of other bytes with the line of a replaced file,
// a deleted one with none. The file is then this object's again, and the
// next flush writes nothing.
TEST_F(OrbSharedObjectTest, AnUnchangedRecordIsWrittenAgainWhereTheFileNoLongerHoldsASave) {
    enum class Change { Empty, Delete, Spoil };
    const struct {
        const char* name;
        Change change;
        bool linked;
        const char* line;
    } cases[] = {
        {"emptied", Change::Empty, false, " was emptied by another program; it is written again\n"},
        {"deleted", Change::Delete, false, ""},
        {"spoilt", Change::Spoil, false, " was changed by another program; it is replaced\n"},
        {"linkemptied", Change::Empty, true, " was emptied by another program; it is written again\n"},
        {"linkdeleted", Change::Delete, true, ""},
    };
    const std::string held = "oy10:generationi1000g";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const path file = companyFolder() / (std::string(c.name) + ".sol");
        const path saved = c.linked ? base / "synced" / (std::string(c.name) + ".sol") : file;
        writeFile(saved, held);
        if (c.linked) orbtest::fs::create_symlink(saved, file);
        auto so = OrbSharedObject::getLocal(std::string(c.name));
        ASSERT_EQ(so->data["generation"].asInt(), 1000);
        if (c.change == Change::Empty) orbtest::fs::resize_file(saved, 0);
        if (c.change == Change::Delete) orbtest::fs::remove(saved);
        if (c.change == Change::Spoil) writeFile(saved, "bytes that are no save");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
        const std::string link = c.linked ? ", a link to " + saved.string() + "," : "";
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  *c.line ? "Save file " + file.string() + link + c.line : "");
        EXPECT_EQ(contentOf(saved), held);
        EXPECT_EQ(orbtest::fs::is_symlink(file), c.linked);

        struct stat written {};
        ASSERT_EQ(::stat(saved.c_str(), &written), 0);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        struct stat again {};
        ASSERT_EQ(::stat(saved.c_str(), &again), 0);
        EXPECT_EQ(again.st_ino, written.st_ino) << "written again";
    }
}

// Whether the file is still the one last read or written is told by its
// stamp alone (which file, its size and time), with nothing read: a file
// rewritten in place to the same size, its time put back, is left as it is.
TEST_F(OrbSharedObjectTest, AnUnchangedRecordOverItsOwnFileReadsNothing) {
    const path file = companyFolder() / "own.sol";
    writeFile(file, "oy10:generationi1000g");
    auto so = OrbSharedObject::getLocal("own");
    struct stat read {};
    ASSERT_EQ(::stat(file.c_str(), &read), 0);
    const std::string sameSize(std::size_t(read.st_size), '?');
    {
        std::fstream inPlace(file, std::ios::in | std::ios::out | std::ios::binary);
        inPlace << sameSize;
    }
    const timespec times[2] = {read.st_atim, read.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_EQ(contentOf(file), sameSize);
}

// A removal that deletes the save and then fails at the platform's own
// place (a folder stands there), by a flush of the emptied record or by
// clear, forgets the deleted save: the same record set again is written, and
// the file holds it.
TEST_F(OrbSharedObjectTest, AfterAHalfFailedRemovalTheSameRecordIsWrittenAgain) {
    for (bool byClear : {false, true}) {
        SCOPED_TRACE(byClear ? "clear" : "flush of the emptied record");
        const std::string name = byClear ? "cleared" : "emptied";
        const path file = companyFolder() / (name + ".sol");
        writeFile(file, "oy1:ai1g");
        auto so = OrbSharedObject::getLocal(name);
        ASSERT_EQ(so->data["a"].asInt(), 1);
        orbtest::fs::create_directories(path(OrbSharedObject::__getPath(so->__localPath, so->__name)) / "in");
        if (byClear) {
            so->clear();
        } else {
            so->data.asRecord().remove("a");
            ::testing::internal::CaptureStderr();
            EXPECT_EQ(so->flush(), SharedObjectFlushStatus::PENDING);
            const std::string err = ::testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find(" could not be written: Cannot delete "), std::string::npos) << err;
        }
        EXPECT_FALSE(orbtest::fs::exists(file));
        so->data.asRecord().set("a", 1);
        EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
        EXPECT_EQ(contentOf(file), "oy1:ai1g");
    }
}

// A save link that leads to no file (into a folder that does not exist, to
// a folder, round in a loop) is not written: one line on standard error says
// why, the flush is pending, and nothing is made or replaced.
TEST_F(OrbSharedObjectTest, ASaveLinkThatLeadsToNoFileIsReportedAndNothingIsReplaced) {
    orbtest::fs::create_directories(base / "folder" / "inside");
    orbtest::fs::create_directories(companyFolder());
    struct {
        const char* name;
        const char* linkText;
        const char* reason;
    } cases[] = {
        {"gone", "../gone/gone.sol", "/Tarnwick/../gone/gone.sol, in a folder that does not exist"},
        {"folder", "../folder", "/Tarnwick/../folder, which is a folder, not a file"},
        {"loop", "loop.sol", "its links go round in a loop"},
    };
    for (const auto& c : cases)
        orbtest::fs::create_symlink(c.linkText, companyFolder() / (std::string(c.name) + ".sol"));
    // The folder's link is reported as unreadable when the slot is opened.
    ::testing::internal::CaptureStderr();
    for (const auto& c : cases) OrbSharedObject::getLocal(std::string(c.name));
    ::testing::internal::GetCapturedStderr();
    const auto before = pathsUnder(base);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const path link = companyFolder() / (std::string(c.name) + ".sol");
        auto so = OrbSharedObject::getLocal(std::string(c.name));
        so->data.asRecord().set("a", 1);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(so->flush(), SharedObjectFlushStatus::PENDING);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("Save file " + link.string() + " could not be written: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(orbtest::fs::read_symlink(link), c.linkText);
        EXPECT_EQ(so->data["a"].asInt(), 1);  // kept in memory
    }
    EXPECT_EQ(pathsUnder(base), before);
    EXPECT_FALSE(orbtest::fs::exists(base / "gone"));
}

// A write that fails says why in one line: the system's reason for the step
// that failed (here a file size limit, in a child of its own), or why the
// record was not written (too large to be read back, no folder for it). A
// save file that is a link names the file the write was to replace too. The
// file keeps what it held.
TEST_F(OrbSharedObjectTest, AFailedWriteSaysWhyInOneLine) {
    writeFile(base / "blocked", "a file where the folder would be");
    orbtest::fs::create_directories(base / "synced");
    orbtest::fs::create_directories(companyFolder());
    orbtest::fs::create_symlink("../synced/linked.sol", companyFolder() / "linked.sol");
    const std::string linkTarget = (base / "synced" / "linked.sol").string();
    struct {
        const char* name;
        const char* localPath;
        std::function<void(runtime::Record&)> fill;
        const char* reason;
        bool limitFileSize;
        std::string target;  // the file a link at the save's path leads to
    } cases[] = {
        {"limited", "", [](runtime::Record& r) { r.set("text", std::string(100000, 'a')); }, "File too large",
         true, ""},
        {"linked", "", [](runtime::Record& r) { r.set("text", std::string(100000, 'a')); }, "File too large",
         true, linkTarget},
        {"huge", "",
         [](runtime::Record& r) {
             // {a: 1, text: t} costs 5 + |t| / 8 values: one more than the bound.
             r.set("a", 1);
             r.set("text", std::string(((std::size_t(1) << 22) - 4) * 8, 'a'));
         },
         "Cannot serialize a value of more than 4194304 values: a reader would not read it back", false, ""},
        {"x", "blocked", [](runtime::Record& r) { r.set("a", 1); }, "Cannot create the folder", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto so = OrbSharedObject::getLocal(std::string(c.name), std::string(c.localPath));
        const std::string file = OrbSharedObject::getPath(c.localPath, c.name);
        const bool hasFolder = std::string(c.localPath) != "blocked";
        const std::string kept = c.target.empty() ? file : c.target;
        if (hasFolder) writeFile(kept, "oy3:oldtg");
        const std::string got = orbtest::inChild([&] {
            c.fill(so->data.asRecord());
            if (c.limitFileSize) {
                // Room for the line on standard error, not for the save.
                ::signal(SIGXFSZ, SIG_IGN);
                rlimit small{4096, RLIM_INFINITY};
                ::setrlimit(RLIMIT_FSIZE, &small);
            }
            ::testing::internal::CaptureStderr();
            const bool pending = so->flush() == SharedObjectFlushStatus::PENDING;
            return (pending ? "" : "(flushed)") + ::testing::internal::GetCapturedStderr();
        });
        const std::string link = c.target.empty() ? "" : ", a link to " + c.target + ",";
        EXPECT_EQ(got.rfind("Save file " + file + link + " could not be written: " + c.reason, 0), 0u) << got;
        EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 1) << got;
        if (hasFolder) {
            EXPECT_EQ(contentOf(kept), "oy3:oldtg");
        }
    }
}

// At exit a slot that cannot be written is reported in one line that says
// why, and the others are written.
TEST_F(OrbSharedObjectTest, AtExitASlotThatCannotBeWrittenIsOneLineWithItsReason) {
    writeFile(base / "blocked", "a file where the folder would be");
    auto bad = OrbSharedObject::getLocal("x", std::string("blocked"));
    auto good = OrbSharedObject::getLocal("good");
    bad->data.asRecord().set("a", 1);
    good->data.asRecord().set("b", 2);
    ::testing::internal::CaptureStderr();
    app->onExit.dispatch(0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("Save file " + (base / "blocked" / "x.sol").string() +
                            " could not be written: Cannot create the folder " + (base / "blocked").string(),
                        0),
              0u)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(contentOf(companyFolder() / "good.sol"), "oy1:bi2g");
}

TEST_F(OrbSharedObjectTest, ExitFlushesEverySlotEvenWhenOneFails) {
    auto first = OrbSharedObject::getLocal("first");
    auto bad = OrbSharedObject::getLocal("bad");
    auto last = OrbSharedObject::getLocal("last");
    first->data.asRecord().set("n", 1);
    bad->data.asRecord().set(
        "f", Dynamic(runtime::DynFunction([](const runtime::DynArray&) { return Dynamic(); })));
    last->data.asRecord().set("n", 3);
    EXPECT_THROW(bad->flush(), runtime::Exception);
    // The hook sits on the application's exit event; System::exit raises it.
    EXPECT_NO_THROW(app->onExit.dispatch(0));
    EXPECT_EQ(contentOf(companyFolder() / "first.sol"), "oy1:ni1g");
    EXPECT_EQ(contentOf(companyFolder() / "last.sol"), "oy1:ni3g");
    EXPECT_FALSE(orbtest::fs::exists(companyFolder() / "bad.sol"));
    bad->data = Dynamic::record();
}

}  // namespace
