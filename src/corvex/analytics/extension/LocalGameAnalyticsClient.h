#pragma once

#include <string>

#include "corvex/analytics/extension/IGameAnalyticsClient.h"
#include "corvex/core/extension/JsonLinesFile.h"

namespace qm {

// The game analytics client's stand-in: design and error events go, one JSON object a line, to
// "corvex-gameAnalytics.jsonl" in the storage folder. It sends nothing anywhere, so it needs no
// keys; without a build it refuses to start, as the real client does.
class LocalGameAnalyticsClient : public IGameAnalyticsClient {
  public:
    static inline const std::string FILE_NAME = "corvex-gameAnalytics.jsonl";

    LocalGameAnalyticsClient();
    void start(const Setup& setup) override;
    void addDesignEvent(const std::string& eventId, double value,
                        const std::optional<std::string>& area) override;
    void addErrorEvent(const std::string& severity, const std::string& message) override;

  private:
    JsonLinesFile _sink;
    std::string _build, _session;
    bool _started = false;
};

}  // namespace qm
