#pragma once

#include <map>
#include <string>

#include "corvex/core/extension/Extension.h"

namespace qm {

// The Flurry analytics client; no build of the game registers its model.
class IFlurryClient : public Extension {
  public:
    virtual void startSession(const std::string& apiKey, const std::string& version,
                              const std::string& userId) = 0;
    virtual void logEvent(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
    virtual void endSession() = 0;
};

}  // namespace qm
