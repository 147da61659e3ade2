#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qm {

// The game service stand-in's leaderboards: one small JSON file per leaderboard in the storage
// folder ("corvex-leaderboard-<id>.json"), holding each player's best score.
class LocalLeaderboardStore {
  public:
    struct Row {
        std::string playerId, player;
        long long score = 0;
        std::string time;
    };
    static constexpr std::size_t MAX_ROWS = 100;

    // A leaderboard identifier fit for a file name: 1 to 64 letters, digits, '_' or '-'.
    static bool isValidId(const std::string& id);
    static std::filesystem::path fileFor(const std::string& id);
    // The name a player reads for a board, as a game service's console would give it: the
    // game's high-score board is "High Score"; any other board shows a plain "Leaderboard".
    static std::string displayName(const std::string& id);

    // Best first. A file that does not read back is kept aside as "<file>.bad" and the board
    // starts empty.
    std::vector<Row> load(const std::string& id) const;
    // Keeps the player's better score; false (with the reason) when it cannot be stored.
    bool submit(const std::string& id, const Row& row, std::string& error) const;
};

}  // namespace qm
