#include "corvex/db/DBConnectorModel.h"

#include <memory>

#include "corvex/core/CorvexConfig.h"
#include "corvex/db/CustomClassRegisterer.h"
#include "corvex/db/DBQueryList.h"
#include "platform/core/Log.h"
#include "platform/io/Folders.h"
#include "platform/serial/Amf3.h"

namespace qm::corvex {

namespace {

std::unique_ptr<DBConnectorModel>& slot() {
    static std::unique_ptr<DBConnectorModel> model;
    return model;
}

}  // namespace

DBConnectorModel& DBConnectorModel::instance() {
    if (!slot()) slot() = std::make_unique<DBConnectorModel>();
    return *slot();
}

void DBConnectorModel::resetForTests() {
    slot().reset();
}

DBConnectorModel::DBConnectorModel(std::filesystem::path file) : _file(std::move(file)) {}

DBConnectorModel::~DBConnectorModel() {
    disconnect();
}

std::filesystem::path DBConnectorModel::file() const {
    return _file ? *_file : plat::Folders::inStorage(CorvexConfig::DB_NAME);
}

void DBConnectorModel::init() {
    CustomClassRegisterer::registerAll(_registry);
    disconnect();
    auto connection = std::make_shared<SqlConnection>();
    const std::filesystem::path path = file();
    if (!connection->open(path, true) || !connection->exec(DBQueryList::CREATE_APPLICATION_TABLE)) {
        plat::Log::line("error database connection onConnectionError: " + connection->lastError());
        return;
    }
    _proxyData.connection = connection;
    _proxyData.dbFile = path;
    if (!checkGameStateExist()) insertApplicationData();
}

void DBConnectorModel::disconnect() {
    if (!_proxyData.connection) return;
    _proxyData.dbFile.reset();
    _proxyData.connection->close();
    _proxyData.connection.reset();
}

bool DBConnectorModel::validateDb(const std::filesystem::path& db) {
    SqlConnection probe;
    if (!probe.open(db, false) || !probe.exec("SELECT count(*) FROM sqlite_master")) {
        plat::Log::line("Cannot find database");
        return false;
    }
    probe.close();
    return true;
}

bool DBConnectorModel::write(const std::string& sql, const GameStateDataVO&) {
    auto& db = _proxyData.connection;
    if (!db) return false;
    auto statement = db->prepare(sql);
    plat::Amf3EncodeResult encoded = plat::amf3Encode(plat::AmfValue(_registry.make("GameStateDataVO")));
    bool ok = statement && encoded.ok() && statement->bindBlob("@gamestate", encoded.bytes) &&
              (sql.find("@version") == std::string::npos || statement->bindText("@version", VERSION)) &&
              statement->run();
    if (!ok) plat::Log::line("Corvex store: cannot write the game state: " + db->lastError());
    return ok;
}

bool DBConnectorModel::insertApplicationData() {
    if (!write(DBQueryList::INSERT_ROW_ONE, GameStateDataVO{})) return false;
    // Row 1 was there without a game state: it gets the empty record.
    return checkGameStateExist() || write(DBQueryList::UPDATE_GAME_STATE, GameStateDataVO{});
}

std::optional<std::vector<std::uint8_t>> DBConnectorModel::storedState() {
    auto& db = _proxyData.connection;
    if (!db) return std::nullopt;
    auto statement = db->prepare(DBQueryList::GET_GAME_STATE);
    if (!statement || !statement->nextRow() || statement->columnIsNull(0)) return std::nullopt;
    return statement->columnBlob(0);
}

bool DBConnectorModel::checkGameStateExist() {
    return storedState().has_value();
}

GameStateDataVO DBConnectorModel::getGameState() {
    auto bytes = storedState();
    if (!bytes) return GameStateDataVO{};
    plat::Amf3DecodeResult decoded = plat::amf3Decode(*bytes);
    auto object = decoded.ok() ? decoded.value.asObject() : nullptr;
    if (!object || object->className() != "GameStateDataVO")
        plat::Log::line("Corvex store: row 1 does not hold a game state; an empty record is used");
    return GameStateDataVO{};
}

bool DBConnectorModel::updateGameState(const GameStateDataVO& gameState) {
    return write(DBQueryList::UPDATE_GAME_STATE, gameState);
}

bool DBConnectorModel::dropDatabase() {
    auto& db = _proxyData.connection;
    return db && db->exec(DBQueryList::DROP_APPLICATION_TABLE);
}

int DBConnectorModel::rowCount() {
    auto& db = _proxyData.connection;
    if (!db) return 0;
    auto statement = db->prepare("SELECT count(*) FROM application");
    return statement && statement->nextRow() ? static_cast<int>(statement->columnInt(0)) : 0;
}

}  // namespace qm::corvex
