#include "orb/util/OrbSharedObject.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "SaveTestSupport.h"
#include "runtime/Exception.h"
#include "stagekit/errors/Error.h"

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
// (a folder, a pipe without a writer, a link to a device, a huge sparse
// file) is refused at once with one line on standard error, and left as it
// is; the slot starts empty.
TEST_F(OrbSharedObjectTest, ASavePathThatIsNoFileIsReportedAndLeftAsItIs) {
    const path folder = companyFolder() / "folder.sol";
    orbtest::fs::create_directories(folder / "inside");
    const path pipe = companyFolder() / "pipe.sol";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const path zero = companyFolder() / "zero.sol";
    orbtest::fs::create_symlink("/dev/zero", zero);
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
        EXPECT_EQ(orbtest::fs::status(c.at).type(), c.type);
    }
    EXPECT_TRUE(orbtest::fs::exists(folder / "inside"));
    EXPECT_EQ(orbtest::fs::file_size(huge), std::uintmax_t(3) << 30);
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
