#include "corvex/gameservices/view/LeaderboardOverlayVC.h"

#include "corvex/core/view/StandInStyle.h"
#include "platform/text/TextField.h"

namespace qm {

double LeaderboardOverlayVC::firstRowTop() {
    return BAND + 40 + ROW_HEIGHT;
}

LeaderboardOverlayVC::LeaderboardOverlayVC(const std::string& leaderboardId,
                                           const std::vector<LocalLeaderboardStore::Row>& rows,
                                           const std::string& ownPlayerId, std::function<void()> onClose)
    : StandInSheetVC(LocalLeaderboardStore::displayName(leaderboardId), "Play Games leaderboard",
                     StandInStyle::PANEL, StandInStyle::PLAY_GAMES, std::move(onClose)) {
    setName("leaderboard");
    const double w = sheetWidth(), x = 30, rowW = w - 60;
    double y = contentTop() + 40;
    auto cell = [&](const std::string& text, double cx, double cw, std::uint32_t color, bool bold,
                    plat::HAlign align) {
        addText(text, cx, y, cw, ROW_HEIGHT, 28, color, bold)->setHAlign(align);
    };
    cell("#", x + 10, 70, StandInStyle::MUTED, true, plat::HAlign::Left);
    cell("Player", x + 90, rowW - 330, StandInStyle::MUTED, true, plat::HAlign::Left);
    cell("Score", w - 260, 220, StandInStyle::MUTED, true, plat::HAlign::Right);
    y += ROW_HEIGHT;
    if (rows.empty()) {
        addText("No scores yet. Finish a level to post yours.", x, y + 20, rowW, ROW_HEIGHT, 28,
                StandInStyle::TEXT);
        return;
    }
    for (std::size_t i = 0; i < rows.size() && i < SHOWN_ROWS; ++i, y += ROW_HEIGHT) {
        const auto& row = rows[i];
        const bool own = row.playerId == ownPlayerId;
        addBox(x, y + 4, rowW, ROW_HEIGHT - 8, own ? OWN_ROW : (i % 2 ? 0xe8e8e8 : StandInStyle::WHITE));
        cell(std::to_string(i + 1), x + 10, 70, StandInStyle::TEXT, own, plat::HAlign::Left);
        cell(row.player.empty() ? "(no name)" : row.player, x + 90, rowW - 330, StandInStyle::TEXT, own,
             plat::HAlign::Left);
        cell(std::to_string(row.score), w - 260, 220, StandInStyle::TEXT, true, plat::HAlign::Right);
        ++_shown;
    }
}

}  // namespace qm
