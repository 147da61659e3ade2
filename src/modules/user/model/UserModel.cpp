#include "modules/user/model/UserModel.h"

#include <algorithm>
#include <limits>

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

namespace {
std::int32_t clampCoins(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void UserModel::addCoins(std::int64_t value) {
    _data->coins = clampCoins(static_cast<std::int64_t>(_data->coins) + value);
}

bool UserModel::removeCoins(std::int64_t value) {
    const bool covered = value <= _data->coins;
    _data->coins = clampCoins(static_cast<std::int64_t>(_data->coins) - value);
    return covered;
}

std::string UserModel::cutUserName(const std::string& value) {
    // Count characters by their lead bytes; cut before the first one past the limit.
    std::size_t characters = 0;
    std::size_t end = 0;
    for (; end < value.size(); ++end) {
        const auto byte = static_cast<unsigned char>(value[end]);
        if ((byte & 0xC0) != 0x80 && characters++ == kMaxUserNameLength) break;
    }
    return value.substr(0, end);
}

void UserModel::setUserName(const std::string& value) {
    _data->userName = cutUserName(value);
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
