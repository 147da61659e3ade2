#pragma once

#include <optional>
#include <string>

#include "corvex/core/extension/Extension.h"

namespace qm {

// The web analytics tracker (Google Analytics) as its model sees it.
class IWebAnalyticsTracker : public Extension {
  public:
    // Takes the tracker of a property.
    virtual void useTracker(const std::string& trackingId) = 0;
    virtual void trackEvent(const std::string& category, const std::string& action,
                            const std::optional<std::string>& label, int value) = 0;
    virtual void trackScreenView(const std::string& name) = 0;
};

}  // namespace qm
