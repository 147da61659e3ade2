#include "corvex/analytics/extension/LocalGameAnalyticsClient.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Log.h"

namespace qm {

LocalGameAnalyticsClient::LocalGameAnalyticsClient() : _sink(FILE_NAME) {}

void LocalGameAnalyticsClient::start(const Setup& setup) {
    if (setup.build.empty()) throw std::runtime_error("game analytics needs a build version");
    if (setup.secretKey.empty() || setup.gameKey.empty())
        plat::Log::line("GameAnalytics stand-in: no keys set; events stay in " + FILE_NAME);
    _build = setup.build;
    _session = std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    _started = true;
}

void LocalGameAnalyticsClient::addDesignEvent(const std::string& eventId, double value,
                                              const std::optional<std::string>& area) {
    if (!_started) return;
    nlohmann::json record{{"category", "design"},
                          {"eventId", eventId},
                          {"value", value},
                          {"build", _build},
                          {"session", _session}};
    if (area) record["area"] = *area;
    _sink.append(record);
}

void LocalGameAnalyticsClient::addErrorEvent(const std::string& severity, const std::string& message) {
    if (!_started) return;
    _sink.append({{"category", "error"},
                  {"severity", severity},
                  {"message", message},
                  {"build", _build},
                  {"session", _session}});
}

}  // namespace qm
