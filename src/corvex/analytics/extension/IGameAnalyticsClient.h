#pragma once

#include <optional>
#include <string>

#include "corvex/core/extension/Extension.h"

namespace qm {

// The game analytics client (GameAnalytics) as its model sees it.
class IGameAnalyticsClient : public Extension {
  public:
    struct Setup {
        std::string secretKey;
        std::string gameKey;
        std::string build;
        // The client identifies an iOS device by its vendor identifier.
        bool useVendorIdentifier = true;
    };
    // Throws when the client refuses to start.
    virtual void start(const Setup& setup) = 0;
    virtual void addDesignEvent(const std::string& eventId, double value,
                                const std::optional<std::string>& area) = 0;
    virtual void addErrorEvent(const std::string& severity, const std::string& message) = 0;
};

}  // namespace qm
