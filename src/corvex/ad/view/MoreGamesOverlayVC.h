#pragma once

#include <functional>
#include <string>
#include <vector>

#include "corvex/core/view/StandInSheetVC.h"

namespace qm {

// The more-apps page stand-in: the network's page of other games, closed with its X.
class MoreGamesOverlayVC : public StandInSheetVC {
  public:
    static constexpr std::uint32_t BAND_COLOR = 0x5a7d2a;

    explicit MoreGamesOverlayVC(std::function<void()> onClose);
    const std::vector<std::string>& gameNames() const;
};

}  // namespace qm
