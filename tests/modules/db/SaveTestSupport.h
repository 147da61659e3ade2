#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameConfig.h"
#include "corvex/sound/SoundManager.h"
#include "modules/db/controller/BootstrapDB.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/db/model/CustomClassRegisterer.h"
#include "modules/db/model/DBConnectorModel.h"
#include "modules/db/model/GameStateSerializer.h"
#include "modules/powerup/controller/BootstrapPowerUp.h"
#include "modules/sound/controller/BootstrapSound.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "modules/user/controller/BootstrapUser.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/model/UserModel.h"
#include "modules/user/services/UserGameServices.h"
#include "platform/core/Log.h"
#include "platform/framework/Context.h"
#include "platform/io/TempDir.h"
#include "platform/sound/FakeSoundBackend.h"

namespace qm::test {

// Row 1 (or any row) of a save file, read straight from SQLite.
struct StoredRow {
    std::int64_t id = 0;
    std::optional<std::string> version;
    std::optional<std::string> firstOpenDate;
    bool applicationDataIsNull = false, cloudIsNull = false, ppaEventIsNull = false;
    std::optional<std::vector<std::uint8_t>> gamestate;  // nothing for NULL
};

inline std::vector<StoredRow> readRows(const std::filesystem::path& file) {
    std::vector<StoredRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, version, firstOpenDate, applicationData IS NULL, cloud IS NULL, "
                       "ppaEvent IS NULL, gamestate FROM application ORDER BY id",
                       -1, &s, nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        StoredRow r;
        r.id = sqlite3_column_int64(s, 0);
        auto text = [&](int c) -> std::optional<std::string> {
            if (sqlite3_column_type(s, c) == SQLITE_NULL) return std::nullopt;
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
        };
        r.version = text(1);
        r.firstOpenDate = text(2);
        r.applicationDataIsNull = sqlite3_column_int(s, 3) != 0;
        r.cloudIsNull = sqlite3_column_int(s, 4) != 0;
        r.ppaEventIsNull = sqlite3_column_int(s, 5) != 0;
        if (sqlite3_column_type(s, 6) != SQLITE_NULL) {
            const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(s, 6));
            r.gamestate = std::vector<std::uint8_t>(p, p + sqlite3_column_bytes(s, 6));
        }
        rows.push_back(std::move(r));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// Runs one statement with an optional blob bound to ?1 (test set-up only).
inline bool execSql(const std::filesystem::path& file, const std::string& sql,
                    const std::optional<std::vector<std::uint8_t>>& blob = std::nullopt) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* s = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK;
    // A null pointer would bind NULL: an empty blob is bound as a zero-length one.
    if (ok && blob && blob->empty()) sqlite3_bind_zeroblob(s, 1, 0);
    if (ok && blob && !blob->empty())
        sqlite3_bind_blob(s, 1, blob->data(), static_cast<int>(blob->size()), SQLITE_TRANSIENT);
    if (ok) ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return ok;
}

// The game state held in row 1, decoded as the game reads it.
inline GameStateSerializer::ReadResult storedState(const std::filesystem::path& file) {
    plat::AmfClassRegistry registry;
    CustomClassRegisterer().registerAll(registry);
    GameStateSerializer serializer(registry);
    for (const auto& row : readRows(file))
        if (row.id == 1 && row.gamestate) return serializer.decode(*row.gamestate);
    return serializer.decode({});
}

// Records the game service calls instead of making them.
class FakeGameServices : public UserGameServices {
  public:
    void signIn() override { ++signIns; }
    bool checkSignedIn() override { return signedIn; }
    void submitScore(const std::string& leaderboardId, int score) override {
        submitted.emplace_back(leaderboardId, score);
    }
    std::string highScoreLeaderboard() const override { return "board"; }

    int signIns = 0;
    bool signedIn = false;
    std::vector<std::pair<std::string, int>> submitted;
};

// One launch of the game's save side in a storage folder of its own: a fresh context with
// the save, user and power-up modules mapped, and every bus event of interest recorded.
class Launch {
  public:
    explicit Launch(const std::filesystem::path& storage)
        : _storage("QUILLMERE_STORAGE_DIR", storage.string()),
          services(std::make_shared<FakeGameServices>()) {
        GameConfig::resetForLaunch();
        // The sound table's loading lines would bury everything else.
        plat::Log::setEcho(false);
        SoundManager::reset(std::make_shared<plat::FakeSoundBackend>());
        context.injector().mapValue<UserGameServices>(services);
        for (const std::string& type :
             {DbEvent::SAVE_GAME, SoundEvent::MUSIC_VOLUME, SoundEvent::SFX_VOLUME, CoinEvent::UPDATE_UI}) {
            context.eventDispatcher().addEventListener(type, plat::ListenerKey::named(this, type),
                                                       [this](plat::Event& e) {
                                                           std::string line = e.type();
                                                           if (auto* sound = dynamic_cast<SoundEvent*>(&e))
                                                               line += " " + std::to_string(sound->volume());
                                                           events.push_back(line);
                                                       });
        }
        context.commandMap().execute<BootstrapUser>();
        context.commandMap().execute<BootstrapPowerUp>();
        context.commandMap().execute<BootstrapSound>();
        context.commandMap().execute<BootstrapDB>();
    }
    ~Launch() {
        GameConfig::resetForLaunch();
        SoundManager::reset();
        plat::Log::setEcho(true);
    }

    void load() {
        DbEvent e(DbEvent::LOAD_GAME);
        context.dispatch(e);
    }
    void save() {
        DbEvent e(DbEvent::SAVE_GAME);
        context.dispatch(e);
    }
    void raise(plat::Event& e) { context.dispatch(e); }
    UserModel& user() { return context.injector().get<UserModel>(); }
    DBConnectorModel& db() { return context.injector().get<DBConnectorModel>(); }

  private:
    EnvVar _storage;

  public:
    plat::Context context;
    std::shared_ptr<FakeGameServices> services;
    std::vector<std::string> events;
};

}  // namespace qm::test
