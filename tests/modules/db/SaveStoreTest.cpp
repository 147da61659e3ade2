#include <algorithm>
#include <limits>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "modules/db/SaveTestSupport.h"
#include "modules/db/controller/SaveGroup.h"
#include "modules/db/model/DBQueryList.h"
#include "modules/level/model/WorldModel.h"
#include "modules/powerup/model/PowerUpModel.h"
#include "modules/sound/model/SoundModel.h"
#include "platform/core/Log.h"
#include "platform/io/FileIO.h"
#include "platform/support/SpecialFiles.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::Launch;
using test::readRows;

class SaveStore : public ::testing::Test {
  protected:
    fs::path file() const { return dir / "quillmere.db"; }
    // The files beside the save that hold kept copies of damaged data.
    std::vector<fs::path> keptCopies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                found.push_back(entry.path());
        return found;
    }
    std::vector<std::uint8_t> fileBytes(const fs::path& p) const {
        plat::Bytes bytes;
        std::string error;
        plat::FileIO::readFile(p, bytes, error);
        return bytes;
    }
    // A launch that loads and leaves.
    void launchOnce() {
        Launch launch(dir.path());
        launch.load();
    }

    TempDir dir;
};

TEST_F(SaveStore, FirstLaunchMakesRowOneWithTheVersionAndCountsTheLaunch) {
    plat::Log::Capture log;
    {
        Launch launch(dir.path());
        launch.load();
        EXPECT_EQ(launch.user().sessionCounter(), 1);
        EXPECT_EQ(launch.user().getUserCoins(), 100);
        // The stored volumes are applied (each volume command saves), then the load saves.
        EXPECT_EQ(launch.events,
                  (std::vector<std::string>{"SoundEvent_MusicVolume 1.000000", "DbEvent_SaveGame",
                                            "SoundEvent_SfxVolume 1.000000", "DbEvent_SaveGame",
                                            "DbEvent_SaveGame"}));
    }
    ASSERT_TRUE(fs::exists(file()));
    auto rows = readRows(file());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].version, DBConnectorModel::applicationVersion());
    EXPECT_EQ(rows[0].firstOpenDate, "0");
    EXPECT_TRUE(rows[0].applicationDataIsNull);
    EXPECT_TRUE(rows[0].cloudIsNull);
    EXPECT_TRUE(rows[0].ppaEventIsNull);
    auto stored = test::storedState(file());
    ASSERT_TRUE(stored.clean()) << stored.summary();
    EXPECT_EQ(stored.state->userModelData->sessionCounter, 1);
    EXPECT_EQ(stored.state->worldModelData->version, 0);
    EXPECT_TRUE(keptCopies().empty());
    EXPECT_EQ(log.count("Save file:"), 0u);
}

TEST_F(SaveStore, LaterLaunchesKeepTheFirstVersionAndTheStoredState) {
    launchOnce();
    ASSERT_TRUE(test::execSql(file(), "UPDATE application SET version = 'first' WHERE id = 1"));
    {
        Launch launch(dir.path());
        launch.load();
        EXPECT_EQ(launch.user().sessionCounter(), 2);
        // Per-level results under integer world and level numbers come back under them.
        launch.user().setHighScore(3, 7, 1234);
        launch.user().setStarCount(3, 7, 2);
        launch.user().setLevelPerfect(0, 0, true);
        launch.save();
    }
    {
        Launch launch(dir.path());
        launch.load();
        EXPECT_EQ(launch.user().sessionCounter(), 3);
        EXPECT_EQ(launch.user().getHighScore(3, 7), 1234);
        EXPECT_EQ(launch.user().getStarCount(3, 7), 2);
        EXPECT_TRUE(launch.user().isLevelPerfect(0, 0));
        EXPECT_EQ(launch.user().getTotalScore(), 1234);
    }
    auto rows = readRows(file());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].version, "first");
}

// Row 1 holds one value at its start; whatever follows it (bytes appended, a record from another
// build) does not cost the player the stored progress, nor is anything copied aside for it.
TEST_F(SaveStore, ARecordFollowedByFurtherBytesLoadsAndTheNextSaveLeavesThemOut) {
    std::vector<std::uint8_t> record;
    {
        Launch launch(dir.path());
        launch.load();
        launch.user().setHighScore(3, 7, 1234);
        launch.save();
        record = *readRows(file()).at(0).gamestate;
    }
    plat::AmfClassRegistry registry;
    CustomClassRegisterer().registerAll(registry);
    GameStateSerializer serializer(registry);
    // The same record as the general encoder writes it with a whole number stored as a double, as
    // another build may: only the general decoder takes that shape.
    plat::AmfValue tree = serializer.toAmf(*serializer.decode(record).state);
    tree.asObject()->get("userModelData").asObject()->set("coins", 100.0);
    const std::vector<std::uint8_t> otherBuild = plat::amf3Encode(tree).bytes;
    auto followedBy = [](std::vector<std::uint8_t> bytes, const std::vector<std::uint8_t>& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return bytes;
    };
    const struct {
        const char* what;
        std::vector<std::uint8_t> stored;
        std::size_t extra;
    } cases[] = {
        {"a few bytes appended", followedBy(record, {0x00, 0xFF, 0x13}), 3},
        {"a second record", followedBy(record, record), record.size()},
        {"another build's record and more", followedBy(otherBuild, {0x01, 0x01}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test::execSql(file(), "UPDATE application SET gamestate = ?1 WHERE id = 1", c.stored));
        const int before = test::storedState(file()).state->userModelData->sessionCounter;
        plat::Log::Capture log;
        Launch launch(dir.path());
        launch.load();
        EXPECT_TRUE(log.contains(std::to_string(c.extra) + " bytes followed the game state")) << c.what;
        EXPECT_TRUE(launch.db().keptCopies().empty());
        EXPECT_TRUE(keptCopies().empty());
        EXPECT_EQ(launch.user().getHighScore(3, 7), 1234);
        EXPECT_EQ(launch.user().sessionCounter(), before + 1);
        // The load's own saves wrote the record alone.
        auto stored = test::storedState(file());
        EXPECT_TRUE(stored.clean()) << stored.summary();
        EXPECT_EQ(stored.trailingBytes, 0u);
        EXPECT_EQ(stored.state->userModelData->sessionCounter, before + 1);
    }
}

// A stored start counter at the top of its range (a damaged or edited save) stays there rather
// than overflowing.
TEST_F(SaveStore, AStartCounterAtItsLimitStaysThere) {
    {
        Launch launch(dir.path());
        launch.load();
        launch.user().setSessionCounter(std::numeric_limits<std::int32_t>::max());
        launch.save();
    }
    Launch launch(dir.path());
    launch.load();
    EXPECT_EQ(launch.user().sessionCounter(), std::numeric_limits<std::int32_t>::max());
}

// Values a damaged or edited save holds out of their range come into it at the load, with a
// line each; the rest of the stored state stays, and the load's saves write the mended values.
TEST_F(SaveStore, StoredValuesOutOfRangeAreBroughtIntoRangeAtLoad) {
    {
        Launch launch(dir.path());
        launch.load();
        launch.user().userModelData()->coins = -40;
        launch.user().setUserName("Ada");
        launch.context.injector().get<SoundModel>().data()->musicVolume = 268435455;
        launch.save();
    }
    plat::Log::Capture log;
    Launch launch(dir.path());
    launch.load();
    EXPECT_TRUE(log.contains("Save: coins -40 is outside 0 to 2147483647; 0 is used"));
    EXPECT_TRUE(log.contains("Save: musicVolume 268435455 is outside 0 to 1; 1 is used"));
    EXPECT_EQ(launch.user().getUserCoins(), 0);
    EXPECT_EQ(launch.user().getUserName(), "Ada");
    EXPECT_EQ(launch.user().sessionCounter(), 2);
    ASSERT_GE(launch.events.size(), 1u);
    EXPECT_EQ(launch.events[0], "SoundEvent_MusicVolume 1.000000");
    auto stored = test::storedState(file()).state;
    EXPECT_EQ(stored->userModelData->coins, 0);
    EXPECT_EQ(stored->soundModelData->musicVolume, 1u);
}

// A pipe in place of the save file: SQLite would wait on it for ever. The store refuses it, the
// game starts from defaults without saving over it, and nothing waits.
TEST_F(SaveStore, APipeInPlaceOfTheSaveFileIsRefusedWithoutWaiting) {
    testsupport::Fifo fifo(file());
    ASSERT_TRUE(fifo.made);
    plat::Log::Capture log;
    Launch launch(dir.path());
    launch.load();
    EXPECT_TRUE(log.contains("not a regular file: " + file().string())) << ::testing::PrintToString(log.lines());
    EXPECT_FALSE(launch.db().canSave());
    EXPECT_EQ(launch.user().getUserCoins(), 100);
    launch.user().addCoins(5);
    launch.save();
    std::error_code ec;
    EXPECT_TRUE(fs::is_fifo(file(), ec));
}

TEST_F(SaveStore, TheStoredAdFlagIsTakenOverAndWrittenBack) {
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        TempDir own;
        {
            Launch launch(own.path());
            launch.load();
            GameConfig::allowAds = stored;
            launch.save();
        }
        Launch launch(own.path());
        EXPECT_FALSE(GameConfig::allowAds);
        launch.load();
        EXPECT_EQ(GameConfig::allowAds, stored);
        EXPECT_EQ(test::storedState(own / "quillmere.db").state->userModelData->allowAds, stored);
    }
}

TEST_F(SaveStore, ASaveBeforeTheLoadLeavesTheStoredGameAlone) {
    {
        Launch launch(dir.path());
        launch.load();
        launch.user().addCoins(400);
        launch.save();
    }
    plat::Log::Capture log;
    Launch launch(dir.path());
    launch.save();  // the models still hold their defaults
    EXPECT_TRUE(log.contains("before the game was loaded"));
    EXPECT_EQ(test::storedState(file()).state->userModelData->coins, 500);
    launch.load();
    EXPECT_EQ(launch.user().getUserCoins(), 500);
}

TEST_F(SaveStore, TheStoredVolumesAreAppliedAtLoad) {
    {
        Launch launch(dir.path());
        launch.load();
        SoundEvent off(SoundEvent::SFX_VOLUME, "", 0);
        launch.raise(off);
    }
    EXPECT_EQ(test::storedState(file()).state->soundModelData->sfxVolume, 0u);
    Launch launch(dir.path());
    launch.load();
    ASSERT_GE(launch.events.size(), 3u);
    EXPECT_EQ(launch.events[0], "SoundEvent_MusicVolume 1.000000");
    EXPECT_EQ(launch.events[2], "SoundEvent_SfxVolume 0.000000");
    EXPECT_EQ(SoundManager::instance().groupVolume("SoundGroup_SFXINGAME"), 0);
    EXPECT_EQ(SoundManager::instance().groupVolume("SoundGroup_MUSIC"), 1);
    EXPECT_EQ(launch.context.injector().get<SoundModel>().data()->sfxVolume, 0u);
}

TEST_F(SaveStore, TheLoadedRecordsAreTheLiveState) {
    {
        Launch launch(dir.path());
        launch.load();
        launch.context.injector().get<PowerUpModel>().getPowerUps();  // the starting stock
        launch.context.injector().get<WorldModel>().getUniqueTileId();
        launch.save();
    }
    Launch launch(dir.path());
    launch.load();
    DBConnectorModel& db = launch.db();
    auto& powerUps = launch.context.injector().get<PowerUpModel>();
    ASSERT_EQ(powerUps.powerUpModelData()->powerUpVector.size(), 4u);
    EXPECT_EQ(launch.context.injector().get<WorldModel>().worldModelData()->tileId, 1);
    // A change to a model is in the next save of any kind.
    powerUps.powerUsed(0);
    launch.user().setLastFilled(1, 4);
    launch.save();
    auto stored = test::storedState(db.proxyData().dbFile);
    EXPECT_EQ(stored.state->powerUpModelData->powerUpVector[0]->count, 2);
    EXPECT_EQ(stored.state->userModelData->lastFilledWorld, 1);
}

// A table that holds rows but not row 1 (an earlier insert got another id): row 1 is written,
// so saves land somewhere that the next launch reads.
TEST_F(SaveStore, ATableWithoutRowOneGetsRowOneAndSavesReachIt) {
    launchOnce();
    ASSERT_TRUE(test::execSql(file(), "INSERT INTO application (version, gamestate) VALUES ('other', NULL)"));
    ASSERT_TRUE(test::execSql(file(), "DELETE FROM application WHERE id = 1"));
    ASSERT_EQ(readRows(file()).size(), 1u);
    plat::Log::Capture log;
    {
        Launch launch(dir.path());
        launch.load();
        EXPECT_TRUE(log.contains("no row 1"));
        launch.user().addCoins(50);
        launch.save();
    }
    auto rows = readRows(file());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].version, DBConnectorModel::applicationVersion());
    EXPECT_EQ(rows[1].version, "other");  // left as it was
    Launch launch(dir.path());
    launch.load();
    EXPECT_EQ(launch.user().getUserCoins(), 150);
    EXPECT_EQ(launch.user().sessionCounter(), 2);
}

TEST_F(SaveStore, RowOneRemovedDuringTheRunIsWrittenAgainByTheNextSave) {
    Launch launch(dir.path());
    launch.load();
    ASSERT_TRUE(test::execSql(file(), "DELETE FROM application WHERE id = 1"));
    plat::Log::Capture log;
    launch.user().addCoins(7);
    GameStateDataVO state;
    state.userModelData = launch.user().userModelData();
    EXPECT_TRUE(launch.db().updateGameState(state));
    EXPECT_TRUE(log.contains("row 1 is missing"));
    auto stored = test::storedState(file());
    ASSERT_TRUE(stored.isGameState);
    EXPECT_EQ(stored.state->userModelData->coins, 107);
}

TEST_F(SaveStore, AFailedSaveIsReportedAsAFailure) {
    Launch launch(dir.path());
    launch.load();
    ASSERT_TRUE(test::execSql(file(), "DROP TABLE application"));
    plat::Log::Capture log;
    EXPECT_FALSE(launch.db().updateGameState(GameStateDataVO()));
    EXPECT_TRUE(log.contains("save failed"));
    launch.db().disconnect();
    log.clear();
    EXPECT_FALSE(launch.db().updateGameState(GameStateDataVO()));
    EXPECT_TRUE(log.contains("save refused"));
}

// A save that could not start (another process held the file) fails, and the next save, once
// the file is free again, goes through: one failure must not turn every later save off.
TEST_F(SaveStore, ASaveThatCouldNotStartDoesNotStopTheNextOne) {
    Launch launch(dir.path());
    launch.load();
    ASSERT_TRUE(launch.db().proxyData().connection->exec("PRAGMA busy_timeout = 0"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    GameStateDataVO state;
    state.userModelData = launch.user().userModelData();
    launch.user().addCoins(1);
    {
        plat::Log::Capture log;
        EXPECT_FALSE(launch.db().updateGameState(state));
        EXPECT_TRUE(log.contains("save failed"));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    launch.user().addCoins(1);
    EXPECT_TRUE(launch.db().updateGameState(state));
    EXPECT_EQ(test::storedState(file()).state->userModelData->coins, 102);
}

// Saves inside a group wait for its end and then go as one commit holding the state of that
// moment; an inner group's end writes nothing; a group whose commit fails says so, and the next
// save writes everything.
TEST_F(SaveStore, SavesInsideAGroupReachTheFileOnceAtItsEnd) {
    Launch launch(dir.path());
    launch.load();
    auto storedCoins = [&] { return test::storedState(file()).state->userModelData->coins; };
    {
        SaveGroup outer(launch.context.injector());
        launch.user().addCoins(1);
        launch.save();
        {
            SaveGroup inner(launch.context.injector());
            launch.user().addCoins(1);
            launch.save();
            EXPECT_TRUE(inner.end());
        }
        EXPECT_EQ(storedCoins(), 100);
        launch.user().addCoins(1);
        EXPECT_TRUE(outer.end());
    }
    EXPECT_EQ(storedCoins(), 103);

    // A group without a save writes nothing.
    launch.user().addCoins(1);
    { SaveGroup quiet(launch.context.injector()); }
    EXPECT_EQ(storedCoins(), 103);

    ASSERT_TRUE(launch.db().proxyData().connection->exec("PRAGMA busy_timeout = 0"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        plat::Log::Capture log;
        SaveGroup failing(launch.context.injector());
        launch.save();
        EXPECT_FALSE(failing.end());
        EXPECT_TRUE(log.contains("save failed"));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(storedCoins(), 103);
    launch.save();
    EXPECT_EQ(storedCoins(), 104);
}

// A row 1 that does not read back: its bytes are kept beside the save, the game starts from
// defaults (or from what could be read) and saves again from there.
TEST_F(SaveStore, ADamagedRecordIsKeptBeforeTheGameStartsAfresh) {
    struct Case {
        const char* what;
        std::optional<std::vector<std::uint8_t>> stored;
        bool copyKept;
    };
    plat::AmfClassRegistry registry;
    CustomClassRegisterer().registerAll(registry);
    GameStateSerializer serializer(registry);
    GameStateDataVO partly;
    partly.userModelData->coins = 321;
    plat::AmfValue wrongMember = serializer.toAmf(partly);
    wrongMember.asObject()->get("userModelData").asObject()->set("sessionCounter", "nine");
    // Crafted records: results of 800 worlds that all name one dictionary of 800 levels; arrays
    // nested far past any save; a text claiming 2^27 bytes; a state that holds itself.
    plat::AmfValue sharedLists = serializer.toAmf(GameStateDataVO());
    auto levels = plat::AmfDictionary::make();
    auto worlds = plat::AmfDictionary::make();
    for (int k = 0; k < 800; ++k) {
        levels->entries.emplace_back(k, plat::AmfObject::make("LevelStatDataVO"));
        worlds->entries.emplace_back(k, levels);
    }
    sharedLists.asObject()->get("userModelData").asObject()->set("levelData", worlds);
    std::vector<std::uint8_t> deep;
    for (int i = 0; i < 5000; ++i) deep.insert(deep.end(), {0x09, 0x03, 0x01});
    deep.push_back(0x01);
    std::vector<std::uint8_t> itself = {0x0A, 0x13, 0x1F};
    for (char ch : std::string("GameStateDataVOworldModelData")) {
        if (ch == 'w' && itself.size() == 18) itself.push_back(0x1D);
        itself.push_back(static_cast<std::uint8_t>(ch));
    }
    itself.insert(itself.end(), {0x0A, 0x00});
    const Case cases[] = {
        {"lists shared over and over", plat::amf3Encode(sharedLists).bytes, true},
        {"nesting past the limit", deep, true},
        {"a length past the end", std::vector<std::uint8_t>{0x06, 0xBF, 0xFF, 0xFF, 0xFF, 'a'}, true},
        {"a state that holds itself", itself, true},
        {"garbage bytes", std::vector<std::uint8_t>{0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x11}, true},
        {"an empty blob", std::vector<std::uint8_t>{}, true},
        {"another class", plat::amf3Encode(plat::AmfObject::make("SomethingElse")).bytes, true},
        {"a member of the wrong type", plat::amf3Encode(wrongMember).bytes, true},
        {"NULL", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir own;
        const fs::path save = own / "quillmere.db";
        {
            Launch launch(own.path());
            launch.load();
        }
        if (c.stored)
            ASSERT_TRUE(test::execSql(save, "UPDATE application SET gamestate = ?1 WHERE id = 1", *c.stored));
        else
            ASSERT_TRUE(test::execSql(save, "UPDATE application SET gamestate = NULL WHERE id = 1"));
        plat::Log::Capture log;
        Launch launch(own.path());
        launch.load();
        EXPECT_TRUE(log.contains("Save file: row 1")) << c.what;
        const auto& copies = launch.db().keptCopies();
        if (c.copyKept) {
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(fileBytes(copies[0]), *c.stored);
            EXPECT_EQ(copies[0].parent_path(), own.path());
        } else {
            EXPECT_TRUE(copies.empty());
        }
        // What could be read is kept; the start counter starts again where nothing could.
        const bool partial = std::string(c.what) == "a member of the wrong type";
        EXPECT_EQ(launch.user().getUserCoins(), partial ? 321 : 100);
        EXPECT_EQ(launch.user().sessionCounter(), 1);
        auto stored = test::storedState(save);
        EXPECT_TRUE(stored.clean()) << stored.summary();
        EXPECT_EQ(stored.state->userModelData->sessionCounter, 1);
    }
}

// Row 1 whose pages are damaged cannot even be read: the file is kept aside and a new one made,
// rather than every save of every later launch failing on it (or writing over it).
TEST_F(SaveStore, ARowOneThatCannotBeReadKeepsTheFileAsideAndStartsANewOne) {
    launchOnce();
    const std::vector<std::uint8_t> stored(64 * 1024, 0x5A);
    ASSERT_TRUE(test::execSql(file(), "UPDATE application SET gamestate = ?1 WHERE id = 1", stored));
    // Point the first overflow page of the record past the end of the file.
    auto bytes = fileBytes(file());
    const std::size_t page = static_cast<std::size_t>(bytes[16]) << 8 | bytes[17];
    bool damaged = false;
    for (std::size_t at = page; at + page <= bytes.size() && !damaged; at += page) {
        if (std::all_of(bytes.begin() + at + 4, bytes.begin() + at + 64, [](auto b) { return b == 0x5A; })) {
            bytes[at] = bytes[at + 1] = bytes[at + 2] = 0x7F;
            damaged = true;
        }
    }
    ASSERT_TRUE(damaged);
    std::string error;
    ASSERT_TRUE(plat::FileIO::writeFileAtomic(file(), bytes, error)) << error;

    plat::Log::Capture log;
    {
        Launch launch(dir.path());
        launch.load();
        EXPECT_TRUE(log.contains("cannot read row 1"));
        EXPECT_TRUE(launch.db().canSave());
        ASSERT_EQ(launch.db().keptCopies().size(), 1u);
        EXPECT_EQ(fileBytes(launch.db().keptCopies()[0]), bytes);
        EXPECT_EQ(launch.user().sessionCounter(), 1);
    }
    EXPECT_EQ(log.count("save failed"), 0u);
    EXPECT_EQ(log.count("cannot write row 1"), 0u);
    auto read = test::storedState(file());
    ASSERT_TRUE(read.clean()) << read.summary();
    EXPECT_EQ(read.state->userModelData->sessionCounter, 1);
}

// A file whose row 1 reads but whose free pages are damaged fails the first save that needs
// a new page: that save goes into a new file (the damaged one kept aside) instead of every save
// of the run failing.
TEST_F(SaveStore, ASaveIntoADamagedFileGoesIntoANewOne) {
    launchOnce();
    const auto original = readRows(file())[0].gamestate;
    ASSERT_TRUE(original);
    // A large record and back, so the file has free pages; then the free list points past the end.
    ASSERT_TRUE(test::execSql(file(), "UPDATE application SET gamestate = ?1 WHERE id = 1",
                              std::vector<std::uint8_t>(64 * 1024, 0x5A)));
    ASSERT_TRUE(test::execSql(file(), "UPDATE application SET gamestate = ?1 WHERE id = 1", *original));
    auto bytes = fileBytes(file());
    ASSERT_NE(bytes[39] | bytes[38] | bytes[37] | bytes[36], 0) << "no free pages";
    bytes[32] = 0x7F;
    std::string error;
    ASSERT_TRUE(plat::FileIO::writeFileAtomic(file(), bytes, error)) << error;

    plat::Log::Capture log;
    {
        Launch launch(dir.path());
        launch.load();
        // Enough results that the record needs new pages.
        for (int level = 0; level < 3000; ++level)
            launch.user().setHighScore(level / 100, level % 100, level);
        launch.save();
        EXPECT_TRUE(launch.db().canSave());
        ASSERT_EQ(launch.db().keptCopies().size(), 1u);
        // The damaged file holds what was saved into it before.
        EXPECT_EQ(test::storedState(launch.db().keptCopies()[0]).state->userModelData->sessionCounter, 2);
    }
    EXPECT_EQ(log.count("save failed"), 0u);
    Launch launch(dir.path());
    launch.load();
    EXPECT_EQ(launch.user().getHighScore(29, 99), 2999);
}

TEST_F(SaveStore, AFileThatIsNoDatabaseIsMovedAsideAndANewOneMade) {
    const std::string junk = "this is not a database, but it might be someone's only copy";
    writeText(file(), junk);
    plat::Log::Capture log;
    {
        Launch launch(dir.path());
        launch.load();
        EXPECT_TRUE(launch.db().canSave());
        ASSERT_EQ(launch.db().keptCopies().size(), 1u);
        const auto kept = fileBytes(launch.db().keptCopies()[0]);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), junk);
    }
    EXPECT_TRUE(log.contains("is not a usable database"));
    auto rows = readRows(file());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(test::storedState(file()).state->userModelData->sessionCounter, 1);
}

TEST_F(SaveStore, AForeignTableOfTheSameNameIsMovedAside) {
    ASSERT_TRUE(test::execSql(file(), "CREATE TABLE application (id INTEGER PRIMARY KEY, notes TEXT)"));
    ASSERT_TRUE(test::execSql(file(), "INSERT INTO application (notes) VALUES ('keep me')"));
    Launch launch(dir.path());
    launch.load();
    ASSERT_EQ(launch.db().keptCopies().size(), 1u);
    EXPECT_TRUE(fs::exists(launch.db().keptCopies()[0]));
    EXPECT_EQ(readRows(file()).size(), 1u);
    EXPECT_EQ(launch.user().sessionCounter(), 1);
}

// When the damaged bytes cannot be copied aside, nothing may write over them: saving stays off
// for the run. Run in a child, whose file size limit makes the copy fail.
TEST_F(SaveStore, ADamagedRecordThatCannotBeCopiedIsNeverWrittenOver) {
    launchOnce();
    std::vector<std::uint8_t> damaged(256 * 1024, 0xAB);
    ASSERT_TRUE(test::execSql(file(), "UPDATE application SET gamestate = ?1 WHERE id = 1", damaged));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        plat::Log::setEcho(false);
        int code = 0;
        {
            plat::Log::Capture log;
            Launch launch(dir.path());
            launch.load();
            if (launch.db().canSave()) code |= 1;
            if (!log.contains("saving is off")) code |= 2;
            if (!log.contains("save refused")) code |= 4;
            if (!launch.db().keptCopies().empty()) code |= 8;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto rows = readRows(file());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].gamestate, damaged);
}

TEST_F(SaveStore, ValidateAndDropExistForCompleteness) {
    Launch launch(dir.path());
    launch.load();
    plat::Log::Capture log;
    EXPECT_TRUE(launch.db().validateDb(file()));
    EXPECT_FALSE(launch.db().validateDb(dir / "missing.db"));
    EXPECT_TRUE(log.contains("Cannot find database"));
    EXPECT_FALSE(fs::exists(dir / "missing.db"));
    launch.db().dropDatabase();
    EXPECT_TRUE(readRows(file()).empty());
}

}  // namespace
}  // namespace qm
