#include "modules/level/model/ScoreModel.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Log.h"

namespace qm {

namespace {
// Stores a real result into a whole-number field the way the game always has: the fraction is cut.
// Values that are not finite, or out of the field's range, become 0 or the range's end.
template <class T>
T cut(double value) {
    if (!std::isfinite(value)) return 0;
    const double lo = static_cast<double>(std::numeric_limits<T>::min());
    const double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= lo) return std::numeric_limits<T>::min();
    if (value >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}
}  // namespace

void ScoreModel::initLevelDatas(const LevelDataVO& level) {
    _totalTime = level.totalTime;
    _totalPoint = level.totalPoint;
    _isRushModeActive = false;
    _isLevelCompleted = false;
    _isLevelSkipped = false;
}

void ScoreModel::reset() {
    _moveCount = 0;
    _coinRewardCount = 0;
}

void ScoreModel::updateScore(std::uint32_t remainingTime) {
    _remainingTime = remainingTime;
    calculateScore();
}

void ScoreModel::levelCompleted() {
    _isLevelCompleted = true;
    calculateScore();
}

std::uint32_t ScoreModel::getStarCounterPercentage() const {
    return cut<std::uint32_t>(_starCounterPercentage);
}

void ScoreModel::calculateScore() {
    const double timePoints = static_cast<double>(_totalPoint) * SCORE_WEIGHT_TIME / PERCENTAGE_HUNDRED;
    const double ignored = _totalTime * TIME_IGNORANCE_PERCENTAGE;
    if (_totalTime == 0)
        _pointValPerSec = 0;  // a level without time has no time points to share out
    else if (_remainingTime <= ignored)
        _pointValPerSec = cut<std::int32_t>(timePoints / ignored);
    else
        _pointValPerSec = cut<std::int32_t>(timePoints / _remainingTime);
    _pointValPerStar =
        cut<std::uint32_t>(static_cast<double>(_totalPoint) * SCORE_WEIGHT_STAR / PERCENTAGE_HUNDRED / 3);
    _timeScore = cut<std::uint32_t>(static_cast<double>(_pointValPerSec) * _remainingTime);
    calculateStar();
    _starScore = cut<std::uint32_t>(static_cast<double>(_starRating) * _pointValPerStar);
    if (_isLevelSkipped) {
        _moveScore = 0;
    } else {
        const long long moves = 1000 - 20LL * _moveCount;
        _moveScore = moves < 0 ? 0 : static_cast<std::uint32_t>(moves);
    }
    _coinScore = 0;
    _score = cut<std::int32_t>(static_cast<double>(_timeScore) + _starScore + _moveScore + _coinScore);
}

void ScoreModel::calculateStar() {
    if (_isRushModeActive && _isLevelCompleted) {
        _starRating = 0;
        return;
    }
    // Divide first, then scale: the thresholds are compared against exactly this value.
    _starCounterPercentage =
        _totalTime == 0 ? 0.0 : static_cast<double>(_remainingTime) / _totalTime * PERCENTAGE_HUNDRED;
    if (_starCounterPercentage > MIN_VALUE_3_STAR)
        _starRating = 3;
    else if (_starCounterPercentage > MIN_VALUE_2_STAR)
        _starRating = 2;
    else if (_starCounterPercentage > MIN_VALUE_1_STAR)
        _starRating = 1;
    else
        _starRating = 0;
}

void ScoreModel::printScores() const {
    plat::Log::line("time score : " + std::to_string(_timeScore) +
                    " star score : " + std::to_string(_starScore));
}

}  // namespace qm
