// The library's own save store, which nothing in the game starts.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "corvex/core/APIManager.h"
#include "corvex/db/DBConnectorModel.h"
#include "platform/core/Log.h"
#include "platform/io/TempDir.h"
#include "platform/serial/Amf3.h"

using namespace qm;
using qm::corvex::DBConnectorModel;

namespace {

// Runs one statement on the file from outside the store.
void exec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string versionOfRowOne(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT version FROM application WHERE id = 1", -1, &st, nullptr);
    std::string version =
        sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return version;
}

struct CorvexDBConnectorTest : ::testing::Test {
    TempDir dir;
    EnvVar storage{"QUILLMERE_STORAGE_DIR", dir.path().string()};
    std::filesystem::path file = dir / "corvex.db";
};

TEST_F(CorvexDBConnectorTest, InitMakesTheFileTheTableAndRowOneOnce) {
    DBConnectorModel store;
    store.init();
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(store.proxyData().connection);
    EXPECT_EQ(store.proxyData().dbFile, file);
    EXPECT_EQ(store.rowCount(), 1);
    EXPECT_TRUE(store.checkGameStateExist());
    EXPECT_EQ(versionOfRowOne(file), "2.0.6");
    for (int start = 0; start < 5; ++start) store.init();
    EXPECT_EQ(store.rowCount(), 1) << "no row per start";
    for (const char* alias : {"Dictionary", "EventDispatcher", "Vector", "Point", "String", "Class", "Number",
                              "Boolean", "GameStateDataVO"})
        EXPECT_TRUE(store.classRegistry().contains(alias)) << alias;
}

TEST_F(CorvexDBConnectorTest, ARowOneWithoutAGameStateIsFilledNotJoinedByAnother) {
    {
        DBConnectorModel store;
        store.init();
    }
    exec(file, "UPDATE application SET gamestate = NULL WHERE id = 1");
    DBConnectorModel store;
    store.init();
    EXPECT_EQ(store.rowCount(), 1);
    EXPECT_TRUE(store.checkGameStateExist());
    // Row 1 gone altogether (another row left): row 1 comes back, and only it.
    exec(file,
         "INSERT INTO application (version, gamestate) VALUES ('1.0', NULL); DELETE FROM application WHERE "
         "id = 1");
    store.init();
    store.init();
    EXPECT_EQ(store.rowCount(), 2);
    EXPECT_TRUE(store.checkGameStateExist());
}

TEST_F(CorvexDBConnectorTest, NothingStoredOrNothingReadableGivesAnEmptyRecord) {
    DBConnectorModel store;
    (void)store.getGameState();  // not even connected
    store.init();
    (void)store.getGameState();
    exec(file, "UPDATE application SET gamestate = x'ffff00' WHERE id = 1");
    plat::Log::Capture log;
    (void)store.getGameState();
    EXPECT_TRUE(log.contains("row 1 does not hold a game state"));
    EXPECT_TRUE(store.updateGameState(corvex::GameStateDataVO{}));
    log.clear();
    (void)store.getGameState();
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(CorvexDBConnectorTest, TheStoredRecordIsTheLibrarysOwnAlias) {
    DBConnectorModel store;
    store.init();
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT gamestate FROM application WHERE id = 1", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(st, 0));
    std::vector<std::uint8_t> blob(bytes, bytes + sqlite3_column_bytes(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    auto decoded = plat::amf3Decode(blob);
    ASSERT_TRUE(decoded.ok());
    ASSERT_TRUE(decoded.value.asObject());
    EXPECT_EQ(decoded.value.asObject()->className(), "GameStateDataVO");
}

TEST_F(CorvexDBConnectorTest, ValidateDisconnectAndDrop) {
    DBConnectorModel store;
    plat::Log::Capture log;
    EXPECT_FALSE(store.validateDb(dir / "missing.db"));
    EXPECT_TRUE(log.contains("Cannot find database"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.db"));
    store.init();
    EXPECT_TRUE(store.validateDb(file));
    EXPECT_TRUE(store.dropDatabase());
    EXPECT_EQ(store.rowCount(), 0);
    store.disconnect();
    EXPECT_FALSE(store.proxyData().connection);
    EXPECT_FALSE(store.proxyData().dbFile);
    store.disconnect();
}

TEST_F(CorvexDBConnectorTest, TheLibraryNeverStartsItsStore) {
    APIManager::resetForTests();
    EXPECT_FALSE(APIManager::instance().dbManager().proxyData().connection);
    EXPECT_FALSE(std::filesystem::exists(file));
    APIManager::resetForTests();
}

}  // namespace
