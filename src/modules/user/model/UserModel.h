#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "modules/user/model/UserModelData.h"

namespace qm {

// The player's coins, progress and per-level results. It never saves or announces: whoever
// changes it raises the save (and, for coins, the coin display refresh) afterwards.
class UserModel {
  public:
    UserModel();

    void init(std::shared_ptr<UserModelData> data);
    const std::shared_ptr<UserModelData>& userModelData() const { return _data; }

    // The longest player name kept, in characters; longer names are cut.
    static constexpr std::size_t kMaxUserNameLength = 64;

    std::int32_t getUserCoins() const { return _data->coins; }
    // The balance stays within 0 and the largest int: a huge addition stops there instead of
    // wrapping round to a negative balance.
    void addCoins(std::int64_t value);
    // The balance stops at 0; answers whether it held the whole amount.
    bool removeCoins(std::int64_t value);

    std::int32_t getLastUnlockedLevel() const { return _data->lastUnlockedLevel; }
    std::int32_t getLastUnlockedWorld() const { return _data->lastUnlockedWorld; }
    void setLastUnlocked(std::int32_t world, std::int32_t level);
    std::int32_t getLastFilledLevel() const { return _data->lastFilledLevel; }
    std::int32_t getLastFilledWorld() const { return _data->lastFilledWorld; }
    void setLastFilled(std::int32_t world, std::int32_t level);

    // The level's record, created with its defaults on first use (reading included).
    LevelStatDataVO& getLevelData(std::int32_t world, std::int32_t level);
    std::int32_t getStarCount(std::int32_t world, std::int32_t level) {
        return getLevelData(world, level).starCount;
    }
    std::int32_t getHighScore(std::int32_t world, std::int32_t level) {
        return getLevelData(world, level).highScore;
    }
    void setStarCount(std::int32_t world, std::int32_t level, std::int32_t starCount);
    void setHighScore(std::int32_t world, std::int32_t level, std::int32_t score);
    bool isRewardUsed(std::int32_t world, std::int32_t level) {
        return getLevelData(world, level).isRewardUsed;
    }
    void setRewardUsed(std::int32_t world, std::int32_t level, bool isUsed);
    bool isLevelFinished(std::int32_t world, std::int32_t level) {
        return getLevelData(world, level).isFinished;
    }
    void setLevelFinished(std::int32_t world, std::int32_t level, bool isFinished);
    bool isLevelPerfect(std::int32_t world, std::int32_t level) {
        return getLevelData(world, level).isPerfect;
    }
    void setLevelPerfect(std::int32_t world, std::int32_t level, bool isPerfect);

    std::int32_t getTotalStarCount() const;
    std::int32_t getTotalScore() const;

    bool isIntroWatched() const { return _data->isIntroWatched; }
    void setIntroWatched(bool value) { _data->isIntroWatched = value; }
    const std::string& getUserName() const { return _data->userName; }
    // Cut to kMaxUserNameLength characters (never inside a UTF-8 sequence).
    void setUserName(const std::string& value);
    // The name as setUserName keeps it.
    static std::string cutUserName(const std::string& value);
    bool isUserCancelSignIn() const { return _data->isUserCancelSignIn; }
    void setUserCancelSignIn(bool value) { _data->isUserCancelSignIn = value; }
    std::int32_t cancelSignInSession() const { return _data->userSignInCancelSession; }
    void setCancelSignInSession(std::int32_t value) { _data->userSignInCancelSession = value; }
    std::int32_t sessionCounter() const { return _data->sessionCounter; }
    void setSessionCounter(std::int32_t value) { _data->sessionCounter = value; }
    bool isHard() const { return _data->isHard; }
    void setDifficulty(bool isHard) { _data->isHard = isHard; }

  private:
    std::shared_ptr<UserModelData> _data;
};

}  // namespace qm
