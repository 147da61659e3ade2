#pragma once

#include <functional>
#include <string>
#include <vector>

#include "corvex/core/view/StandInSheetVC.h"
#include "corvex/gameservices/extension/LocalLeaderboardStore.h"

namespace qm {

// The game service's leaderboard view stand-in: the board's best scores, the player's own row
// marked, closed with its X.
class LeaderboardOverlayVC : public StandInSheetVC {
  public:
    static constexpr std::size_t SHOWN_ROWS = 10;
    static constexpr double ROW_HEIGHT = 70;
    static constexpr std::uint32_t OWN_ROW = 0xd7f0dd;

    LeaderboardOverlayVC(const std::string& leaderboardId,
                         const std::vector<LocalLeaderboardStore::Row>& rows, const std::string& ownPlayerId,
                         std::function<void()> onClose);

    std::size_t shownRows() const { return _shown; }
    // The top of the first row, in the view's space.
    static double firstRowTop();

  private:
    std::size_t _shown = 0;
};

}  // namespace qm
