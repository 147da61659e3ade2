#pragma once

#include <string>

#include "corvex/core/extension/Extension.h"

namespace qm {

// The win-back extension: start-up creates it, initialises it and sets the user segment.
class IWinBackExtension : public Extension {
  public:
    virtual void init() = 0;
    virtual void setUserSegment(const std::string& segment) = 0;
};

}  // namespace qm
