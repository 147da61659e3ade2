#include "corvex/log/Logger.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace qm {

void Logger::log(const std::string& type, std::string_view caller, std::string_view message,
                 std::string_view funcName) {
    const bool listed = std::find(_filteredLogs.begin(), _filteredLogs.end(), type) != _filteredLogs.end();
    if (_toShow != listed) return;
    ++_logCount;
    std::string line = std::to_string(_logCount);
    line += " | ";
    line += type;
    line += " | ";
    line += caller;
    line += " | ";
    line += funcName;
    line += " | ";
    line += message;
    line += "\n ";
    line += std::string(60, '-');
    write(line);
}

void Logger::logError(std::string_view caller, std::string_view funcName, std::string_view message) {
    std::string line = "ERROR! [";
    line += caller;
    line += " ] [";
    line += funcName;
    line += " ] ";
    line += message;
    write(line);
}

void Logger::filter(bool toShow, std::vector<std::string> filteredLogs) {
    _toShow = toShow;
    _filteredLogs = std::move(filteredLogs);
}

std::string Logger::objectText(std::string_view className) {
    return "[object " + std::string(className) + "]";
}

void Logger::write(const std::string& line) {
    plat::Log::line(line);
    if (auto target = logTxt.lock()) target->setText(target->text() + line + "\n");
}

}  // namespace qm
