#include "modules/user/model/UserModel.h"

namespace qm {

namespace {
// Sums wrap like the 32-bit integers they are kept in.
std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
}  // namespace

UserModel::UserModel() : _data(std::make_shared<UserModelData>()) {}

void UserModel::init(std::shared_ptr<UserModelData> data) {
    if (data) _data = std::move(data);
}

void UserModel::addCoins(std::int32_t value) {
    _data->coins = wrapAdd(_data->coins, value);
}

void UserModel::removeCoins(std::int32_t value) {
    const std::int64_t left = static_cast<std::int64_t>(_data->coins) - value;
    _data->coins = left < 0 ? 0 : static_cast<std::int32_t>(left);
}

void UserModel::setLastUnlocked(std::int32_t world, std::int32_t level) {
    _data->lastUnlockedWorld = world;
    _data->lastUnlockedLevel = level;
}

void UserModel::setLastFilled(std::int32_t world, std::int32_t level) {
    _data->lastFilledWorld = world;
    _data->lastFilledLevel = level;
}

LevelStatDataVO& UserModel::getLevelData(std::int32_t world, std::int32_t level) {
    auto& slot = _data->levelData[world][level];
    if (!slot) slot = std::make_shared<LevelStatDataVO>();
    return *slot;
}

void UserModel::setStarCount(std::int32_t world, std::int32_t level, std::int32_t starCount) {
    LevelStatDataVO& stat = getLevelData(world, level);
    if (starCount > stat.starCount) stat.starCount = starCount;
}

void UserModel::setHighScore(std::int32_t world, std::int32_t level, std::int32_t score) {
    LevelStatDataVO& stat = getLevelData(world, level);
    if (score > stat.highScore) stat.highScore = score;
}

void UserModel::setRewardUsed(std::int32_t world, std::int32_t level, bool isUsed) {
    getLevelData(world, level).isRewardUsed = isUsed;
}

void UserModel::setLevelFinished(std::int32_t world, std::int32_t level, bool isFinished) {
    getLevelData(world, level).isFinished = isFinished;
}

void UserModel::setLevelPerfect(std::int32_t world, std::int32_t level, bool isPerfect) {
    LevelStatDataVO& stat = getLevelData(world, level);
    if (stat.isPerfect) return;
    stat.isPerfect = isPerfect;
}

std::int32_t UserModel::getTotalStarCount() const {
    std::int32_t total = 0;
    for (const auto& [world, levels] : _data->levelData)
        for (const auto& [level, stat] : levels)
            if (stat) total = wrapAdd(total, stat->starCount);
    return total;
}

std::int32_t UserModel::getTotalScore() const {
    std::int32_t total = 0;
    for (const auto& [world, levels] : _data->levelData)
        for (const auto& [level, stat] : levels)
            if (stat) total = wrapAdd(total, stat->highScore);
    return total;
}

}  // namespace qm
