#include "corvex/core/extension/JsonLinesFile.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/FileIO.h"
#include "platform/io/Folders.h"

namespace qm {

JsonLinesFile::JsonLinesFile(std::string fileName) : _fileName(std::move(fileName)) {}

std::filesystem::path JsonLinesFile::path() const {
    return plat::Folders::inStorage(_fileName);
}

bool JsonLinesFile::append(const nlohmann::json& record) {
    std::string error;
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (plat::FileIO::appendFile(path(), line, error, ROLL_OVER_BYTES)) return true;
    if (!_failureLogged) plat::Log::line("Corvex: cannot write " + _fileName + ": " + error);
    _failureLogged = true;
    return false;
}

}  // namespace qm
