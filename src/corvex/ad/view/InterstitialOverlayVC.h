#pragma once

#include <functional>
#include <string>

#include "corvex/core/view/StandInSheetVC.h"

namespace qm {

// The interstitial stand-in: a full-screen test ad of the named network, closed with its X.
class InterstitialOverlayVC : public StandInSheetVC {
  public:
    InterstitialOverlayVC(const std::string& network, std::function<void()> onClose);
};

}  // namespace qm
