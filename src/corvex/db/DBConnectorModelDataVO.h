/*
 * Pairs a shared SQL connection with an optional path to a database file.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "modules/db/model/SqlConnection.h"

namespace qm::corvex {

struct DBConnectorModelDataVO {
    std::shared_ptr<SqlConnection> connection;
    std::optional<std::filesystem::path> dbFile;
};

}  // namespace qm::corvex
