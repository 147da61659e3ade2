#pragma once

#include <filesystem>
#include <memory>

#include "modules/db/model/SqlConnection.h"

namespace qm {

// The open save file.
struct DBConnectorModelDataVO {
    std::shared_ptr<SqlConnection> connection;
    std::filesystem::path dbFile;
};

}  // namespace qm
