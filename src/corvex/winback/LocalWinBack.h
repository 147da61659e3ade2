#pragma once

#include "corvex/winback/IWinBackExtension.h"

namespace qm {

// The win-back stand-in: it only notes what it was asked.
class LocalWinBack : public IWinBackExtension {
  public:
    void init() override;
    void setUserSegment(const std::string& segment) override;
};

}  // namespace qm
