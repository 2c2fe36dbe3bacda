#include "orb/util/OrbSave.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "SaveTestSupport.h"
#include "orb/OrbG.h"
#include "runtime/Exception.h"
#include "tests/support/KilledWrites.h"

namespace {

using orb::util::OrbSave;
using orb::util::OrbSaveStatus;
using orb::util::OrbSharedObject;
using runtime::Dynamic;
using Kind = OrbSaveStatus::Kind;

struct OrbSaveTest : orbtest::SaveFolder {};

TEST(OrbSaveValidate, RunsOfInvalidCharactersBecomeOneDash) {
    struct {
        std::string in, out;
    } cases[] = {
        {"My Save: 1", "My-Save-1"},
        {"a;b", "a-b"},
        {"a  b", "a-b"},
        {" ~%&\\;:\"',<>?#", "-"},
        {"x~y%z&w", "x-y-z-w"},
        {"saves/level", "saves/level"},
        {"a..b", "a..b"},
        {"\xC3\xA9t\xC3\xA9 1", "\xC3\xA9t\xC3\xA9-1"},
        {"\xFF bad", "\xFF-bad"},  // not UTF-8: replaced all the same
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrbSave::validate(c.in), c.out) << c.in;
        EXPECT_EQ(OrbSave::validateAndWarn(c.in, "label"), c.out) << c.in;
    }
}

TEST_F(OrbSaveTest, AnUnboundSlotDoesNothing) {
    auto slot = OrbSave::make();
    EXPECT_EQ(slot->status.kind, Kind::EMPTY);
    EXPECT_TRUE(slot->data.isNull());
    EXPECT_TRUE(slot->isEmpty());
    EXPECT_FALSE(slot->flush());
    EXPECT_FALSE(slot->erase());
    EXPECT_FALSE(slot->mergeData(Dynamic::record({{"a", 1}})));
    EXPECT_TRUE(slot->mergeData(Dynamic::record()));  // nothing to merge
    EXPECT_EQ(slot->status.kind, Kind::EMPTY);

    writeFile(companyFolder() / "other.sol", "oy1:ai1g");
    EXPECT_FALSE(slot->mergeDataFrom("other"));
    EXPECT_EQ(contentOf(companyFolder() / "other.sol"), "oy1:ai1g");
    EXPECT_FALSE(slot->readNumber("a"));
}

TEST_F(OrbSaveTest, BindValidatesNameAndPathAndSharesTheRecord) {
    auto slot = OrbSave::make();
    ASSERT_TRUE(slot->bind("My Save: 1", std::string("a;b")));
    EXPECT_EQ(slot->status.kind, Kind::BOUND);
    EXPECT_EQ(slot->status.name, "My-Save-1");
    EXPECT_EQ(slot->status.path, std::optional<std::string>("a-b"));
    EXPECT_TRUE(slot->checkStatus());
    EXPECT_TRUE(slot->isEmpty());
    slot->data.asRecord().set("level", 3);
    EXPECT_TRUE(slot->flush());
    EXPECT_EQ(contentOf(base / "a-b" / "My-Save-1.sol"), "oy5:leveli3g");

    auto twin = OrbSave::make();
    ASSERT_TRUE(twin->bind("My Save: 1", std::string("a;b")));
    EXPECT_EQ(twin->data["level"].asInt(), 3);
    twin->data.asRecord().set("gold", 10);
    EXPECT_EQ(slot->data["gold"].asInt(), 10);
    EXPECT_FALSE(twin->isEmpty());

    auto noPath = OrbSave::make();
    ASSERT_TRUE(noPath->bind("x"));
    EXPECT_FALSE(noPath->status.path);

    slot->destroy();
    EXPECT_EQ(slot->status.kind, Kind::EMPTY);
    EXPECT_TRUE(slot->data.isNull());
    EXPECT_FALSE(slot->_sharedObject);
    EXPECT_EQ(twin->data["gold"].asInt(), 10);  // the file object stays open
}

TEST_F(OrbSaveTest, RefusedBindsLeaveTheSlotEmpty) {
    auto slot = OrbSave::make();
    ASSERT_TRUE(slot->bind("ok"));
    for (const auto& [name, path] : std::vector<std::pair<std::string, std::optional<std::string>>>{
             {"", std::nullopt}, {"x", "../up"}, {"x", ".."}, {"x", "a/../../b"}, {"x", "a/.."}}) {
        EXPECT_FALSE(slot->bind(name, path)) << name << " " << path.value_or("");
        EXPECT_EQ(slot->status.kind, Kind::EMPTY);
        EXPECT_TRUE(slot->data.isNull());
        EXPECT_FALSE(slot->_sharedObject);
    }
}

TEST_F(OrbSaveTest, MergeDataKeepsOrOverwritesAndFlushes) {
    auto slot = OrbSave::make();
    ASSERT_TRUE(slot->bind("m"));
    const auto file = companyFolder() / "m.sol";
    EXPECT_TRUE(slot->mergeData(Dynamic::record()));
    EXPECT_FALSE(orbtest::fs::exists(file));  // nothing written
    slot->data.asRecord().set("keep", 1);
    EXPECT_TRUE(slot->mergeData(Dynamic::record({{"keep", 2}, {"add", 3}})));
    EXPECT_EQ(slot->data["keep"].asInt(), 1);
    EXPECT_EQ(slot->data["add"].asInt(), 3);
    EXPECT_EQ(contentOf(file), "oy4:keepi1y3:addi3g");
    EXPECT_TRUE(slot->mergeData(Dynamic::record({{"keep", 2}}), true));
    EXPECT_EQ(slot->data["keep"].asInt(), 2);
    EXPECT_EQ(contentOf(file), "oy4:keepi2y3:addi3g");
}

TEST_F(OrbSaveTest, EraseEmptiesTheSlotAndDeletesItsFile) {
    auto slot = OrbSave::make();
    ASSERT_TRUE(slot->bind("e"));
    slot->data.asRecord().set("a", 1);
    ASSERT_TRUE(slot->flush());
    const auto file = companyFolder() / "e.sol";
    ASSERT_TRUE(orbtest::fs::exists(file));
    EXPECT_TRUE(slot->erase());
    EXPECT_TRUE(slot->isEmpty());
    EXPECT_FALSE(orbtest::fs::exists(file));
    EXPECT_TRUE(slot->flush());
    EXPECT_FALSE(orbtest::fs::exists(file));
    // Later changes go to the file object's new record.
    slot->data.asRecord().set("b", 2);
    EXPECT_TRUE(slot->flush());
    EXPECT_EQ(contentOf(file), "oy1:bi2g");
}

TEST_F(OrbSaveTest, AFailedWriteIsAnErrorUntilBoundAgain) {
    writeFile(base / "blocked", "a file where the folder would be");
    auto slot = OrbSave::make();
    ASSERT_TRUE(slot->bind("x", std::string("blocked")));
    slot->data.asRecord().set("a", 1);
    EXPECT_FALSE(slot->flush());
    EXPECT_EQ(slot->status.kind, Kind::ERROR);
    EXPECT_EQ(slot->status.message, "OrbSave is requesting extra storage space.");
    EXPECT_EQ(slot->data["a"].asInt(), 1);
    orbtest::fs::remove(base / "blocked");
    EXPECT_FALSE(slot->flush());  // still an error
    EXPECT_FALSE(slot->erase());
    EXPECT_FALSE(slot->mergeData(Dynamic::record({{"b", 2}})));
    EXPECT_FALSE(slot->mergeDataFrom("other"));
    ASSERT_TRUE(slot->bind("x", std::string("blocked")));
    EXPECT_EQ(slot->data["a"].asInt(), 1);  // the same record again
    EXPECT_TRUE(slot->flush());
    EXPECT_EQ(contentOf(base / "blocked" / "x.sol"), "oy1:ai1y1:bi2g");
}

TEST_F(OrbSaveTest, AValueWithoutWrittenFormReachesTheCaller) {
    auto slot = OrbSave::make();
    ASSERT_TRUE(slot->bind("f"));
    slot->data.asRecord().set(
        "f", Dynamic(runtime::DynFunction([](const runtime::DynArray&) { return Dynamic(); })));
    try {
        slot->flush();
        ADD_FAILURE() << "no error";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.text(), "Cannot serialize function");
    }
    EXPECT_EQ(slot->status.kind, Kind::BOUND);
    slot->data.asRecord().remove("f");
}

// A flush writes only what the next start reads back. At each of the
// reader's two bounds, the most it reads (4,194,304 values, charged one for
// each 8 bytes of a text; a file of 64 MiB) is written and read back whole,
// and one more is a failed flush that leaves the file as it was.
TEST_F(OrbSaveTest, AFlushTooLargeToReadBackFailsAndKeepsTheFile) {
    constexpr std::size_t kValues = std::size_t(1) << 22;
    // {text: t}: the record, its field name and the text itself cost one
    // each, and the text one more for each 8 of its bytes.
    const std::size_t mostLetters = (kValues - 3) * 8 + 7;
    // oy4:texty<8 digits>:<encoded>g, each "~" written as three characters.
    const std::size_t mostTildes = ((std::size_t(64) << 20) - 19) / 3;
    struct {
        const char* bound;
        std::string most, tooMany;
    } cases[] = {
        {"values", std::string(mostLetters, 'a'), std::string(mostLetters + 1, 'a')},
        {"file size", std::string(mostTildes, '~'), std::string(mostTildes, '~') + "a"},
    };
    const auto path = companyFolder() / "big.sol";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        auto slot = OrbSave::make();
        ASSERT_TRUE(slot->bind("big"));
        slot->data.asRecord().set("text", c.most);
        ASSERT_TRUE(slot->flush());
        const auto written = orbtest::fs::file_size(path);
        slot->data.asRecord().set("text", c.tooMany);
        EXPECT_FALSE(slot->flush());
        EXPECT_EQ(slot->status.kind, Kind::ERROR);
        EXPECT_EQ(slot->status.message, "OrbSave is requesting extra storage space.");
        EXPECT_EQ(slot->data["text"].asString().size(), c.tooMany.size());  // kept in memory
        EXPECT_EQ(orbtest::fs::file_size(path), written);

        OrbSharedObject::all = nullptr;  // the next start
        auto next = OrbSave::make();
        ASSERT_TRUE(next->bind("big"));
        EXPECT_TRUE(next->data["text"].isString() && next->data["text"].asString() == c.most);
        next->destroy();
        slot->destroy();
        OrbSharedObject::all = nullptr;
    }
}

TEST_F(OrbSaveTest, MergeDataFromCopiesAnotherSlotAndErasesIt) {
    writeFile(companyFolder() / "old.sol", "oy1:ai1y1:bi2g");
    auto slot = OrbSave::make();
    ASSERT_TRUE(slot->bind("new"));
    slot->data.asRecord().set("b", 9);
    EXPECT_TRUE(slot->mergeDataFrom("old", std::nullopt, false, false));
    EXPECT_EQ(slot->data["a"].asInt(), 1);
    EXPECT_EQ(slot->data["b"].asInt(), 9);
    EXPECT_TRUE(orbtest::fs::exists(companyFolder() / "old.sol"));
    EXPECT_TRUE(slot->mergeDataFrom("old"));  // eraseOld by default
    EXPECT_FALSE(orbtest::fs::exists(companyFolder() / "old.sol"));
    EXPECT_EQ(contentOf(companyFolder() / "new.sol"), "oy1:bi9y1:ai1g");
    // A slot merged into itself is not erased.
    EXPECT_TRUE(slot->mergeDataFrom("new"));
    EXPECT_EQ(contentOf(companyFolder() / "new.sol"), "oy1:bi9y1:ai1g");
    EXPECT_FALSE(slot->mergeDataFrom("", std::nullopt));
}

TEST_F(OrbSaveTest, ReadsNumbersAndFlagsOfABoundSlot) {
    writeFile(companyFolder() / "p.sol", "oy6:volumed0.3y4:mutety3:oneR0y1:ny1:xy1:zny3:ints2:AAg");
    auto slot = OrbSave::make();
    ASSERT_TRUE(slot->bind("p"));
    EXPECT_EQ(slot->readNumber("volume"), 0.3);
    EXPECT_EQ(slot->readFlag("mute"), true);
    EXPECT_FALSE(slot->readNumber("missing"));
    EXPECT_FALSE(slot->readNumber("z"));  // null
    EXPECT_FALSE(slot->readNumber("n"));  // "x" is no number
    EXPECT_EQ(slot->readFlag("n"), true);
}

// The engine's slot at start: bound to the application's file name and
// seeded once from the older default slot "orb", which stays.
TEST_F(OrbSaveTest, TheEngineSlotIsBoundAtStart) {
    auto& save = orb::OrbG::save;
    ASSERT_TRUE(save);
    save->destroy();
    writeFile(companyFolder() / "orb.sol", "oy6:volumed0.7g");
    orb::OrbG::initSave();
    EXPECT_EQ(save->status.kind, Kind::BOUND);
    EXPECT_EQ(save->status.name, "VeloraRazizur");
    EXPECT_FALSE(save->status.path);
    EXPECT_EQ(save->readNumber("volume"), 0.7);
    EXPECT_EQ(contentOf(companyFolder() / "VeloraRazizur.sol"), "oy6:volumed0.7g");
    EXPECT_TRUE(orbtest::fs::exists(companyFolder() / "orb.sol"));

    // Bound already: left as it is.
    auto other = OrbSave::make();
    ASSERT_TRUE(save->bind("mine"));
    orb::OrbG::initSave();
    EXPECT_EQ(save->status.name, "mine");

    // A slot with data of its own takes nothing from "orb".
    save->destroy();
    OrbSharedObject::all = nullptr;
    writeFile(companyFolder() / "VeloraRazizur.sol", "oy4:mutetg");
    orb::OrbG::initSave();
    EXPECT_FALSE(save->readNumber("volume"));
    EXPECT_EQ(save->readFlag("mute"), true);
    save->destroy();
}

// A slot whose record is still the one it read, or last wrote, writes
// nothing when flushed, by hand or at exit: another program's save made
// meanwhile stays byte for byte, at the end of the save's link too. The
// flush succeeds as a flush that writes does.
TEST_F(OrbSaveTest, AnUnchangedSlotLeavesAnotherProgramsSaveAsItIs) {
    struct {
        const char* name;
        bool linked, writtenFirst, atExit;
    } cases[] = {
        {"read", false, false, false}, {"linked", true, false, false},    {"written", false, true, false},
        {"exit", false, false, true},  {"writtenexit", true, true, true},
    };
    const std::string other = "oy10:generationi7g";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = companyFolder() / (std::string(c.name) + ".sol");
        const auto saved = c.linked ? base / "synced" / (std::string(c.name) + ".sol") : file;
        writeFile(saved, "oy10:generationi1000g");
        if (c.linked) orbtest::fs::create_symlink(saved, file);
        auto slot = OrbSave::make();
        ASSERT_TRUE(slot->bind(c.name));
        ASSERT_EQ(slot->readNumber("generation"), 1000);
        if (c.writtenFirst) {
            slot->data.asRecord().set("generation", 1001);
            ASSERT_TRUE(slot->flush());
            ASSERT_EQ(contentOf(saved), "oy10:generationi1001g");
        }
        replaceFile(saved, other);
        ::testing::internal::CaptureStderr();
        if (c.atExit) {
            app->onExit.dispatch(0);
        } else {
            EXPECT_TRUE(slot->flush());
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(slot->status.kind, Kind::BOUND);
        EXPECT_EQ(contentOf(saved), other);
        EXPECT_EQ(orbtest::fs::is_symlink(file), c.linked);
        EXPECT_EQ(slot->readNumber("generation"), c.writtenFirst ? 1001 : 1000);  // kept in memory
    }
}

// A process killed at any step of a flush leaves a whole save: the previous
// one or the new one. The rounds go on until kills have cut flushes in their
// middle and kills have come after a flush, so the test never passes without
// having done both; the next write deletes what the killed ones left, and
// says that it replaces the killed writers' save.
TEST_F(OrbSaveTest, AKilledFlushKeepsThePreviousSave) {
    auto slot = OrbSave::make();
    ASSERT_TRUE(slot->bind("crash"));
    auto text = [](int gen) { return std::string((1 << 20) + (gen % 5) * 4096, 'a' + gen % 26); };
    slot->data.asRecord().set("text", text(0));
    slot->data.asRecord().set("gen", 0);
    ASSERT_TRUE(slot->flush());
    const orbtest::KilledWrites seen = orbtest::killWritesInRounds(
        companyFolder(), 60, 3,
        [&](int round) {
            // Each writer's first flush replaces the save of the one before
            // it, and says so: not this test's subject.
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, 2);
            for (int gen = (round + 1) * 1000;; ++gen) {
                slot->data.asRecord().set("text", text(gen));
                slot->data.asRecord().set("gen", gen);
                slot->flush();
            }
        },
        [&](int round) {
            OrbSharedObject::all = nullptr;  // read the file afresh
            auto reader = OrbSave::make();
            EXPECT_TRUE(reader->bind("crash"));
            if (!reader->data["gen"].isInt() || !reader->data["text"].isString()) {
                ADD_FAILURE() << "round " << round << ": no whole save";
                return false;
            }
            const int gen = reader->data["gen"].asInt();
            EXPECT_EQ(reader->data["text"].asString(), text(gen)) << "round " << round;
            return gen >= (round + 1) * 1000;
        });
    EXPECT_GE(seen.cutMidWrite, 1) << seen.rounds << " rounds";
    EXPECT_GE(seen.foundNewer, 1) << seen.rounds << " rounds";

    slot->data.asRecord().set("gen", -1);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(slot->flush());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Save file " + (companyFolder() / "crash.sol").string() +
                  " was changed by another program; it is replaced\n");
    for (const auto& e : orbtest::fs::directory_iterator(companyFolder()))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

// Two processes with the same slot flush at the same moments: each of
// their flushes succeeds, and the file is always one of their records whole.
// All that either says is that it replaces the other's save.
TEST_F(OrbSaveTest, TwoProcessesFlushingOneSlotBothSucceed) {
    constexpr int kFlushes = 150;
    pid_t writers[2];
    const orbtest::fs::path logs[2] = {base / "writer0.txt", base / "writer1.txt"};
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            if (!std::freopen(logs[w].c_str(), "w", stderr)) ::_exit(255);
            auto slot = OrbSave::make();
            if (!slot->bind("shared")) ::_exit(255);
            int failed = 0;
            for (int i = 0; i < kFlushes; ++i) {
                slot->data.asRecord().set("writer", w);
                slot->data.asRecord().set("text", std::string(4096 + i, 'a' + w));
                if (!slot->flush()) ++failed;
            }
            ::_exit(std::min(failed, 254));
        }
    }
    for (pid_t p : writers) {
        int status = 0;
        ::waitpid(p, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "flushes that failed in one writer";
    }
    const std::string replaced = "Save file " + (companyFolder() / "shared.sol").string() +
                                 " was changed by another program; it is replaced";
    for (const auto& log : logs) {
        std::istringstream lines(contentOf(log));
        for (std::string line; std::getline(lines, line);) EXPECT_EQ(line, replaced);
    }
    auto reader = OrbSave::make();
    ASSERT_TRUE(reader->bind("shared"));
    ASSERT_TRUE(reader->data["writer"].isInt());
    const int w = reader->data["writer"].asInt();
    EXPECT_EQ(reader->data["text"].asString(), std::string(4096 + kFlushes - 1, 'a' + w));
    for (const auto& e : orbtest::fs::directory_iterator(companyFolder()))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

}  // namespace
