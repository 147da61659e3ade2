#pragma once

#include <cstdint>

#include "modules/level/model/vo/LevelDataVO.h"

namespace qm {

// The running score of the level being played: time, star and move parts and the star rating.
class ScoreModel {
  public:
    static constexpr std::uint32_t SCORE_WEIGHT_TIME = 30;
    static constexpr std::uint32_t SCORE_WEIGHT_STAR = 50;
    static constexpr std::uint32_t SCORE_WEIGHT_MOVE = 10;
    static constexpr std::uint32_t SCORE_WEIGHT_COIN = 10;
    static constexpr std::uint32_t PERCENTAGE_HUNDRED = 100;
    static constexpr double TIME_IGNORANCE_PERCENTAGE = 0.9;
    static constexpr std::uint32_t MIN_VALUE_3_STAR = 79;
    static constexpr std::uint32_t MIN_VALUE_2_STAR = 49;
    static constexpr std::uint32_t MIN_VALUE_1_STAR = 14;

    void initLevelDatas(const LevelDataVO& level);
    void reset();
    void updateScore(std::uint32_t remainingTime);
    void rushModeActivated() { _isRushModeActive = true; }
    void levelSkipped() { _isLevelSkipped = true; }
    void levelCompleted();

    std::uint32_t getScore() const { return static_cast<std::uint32_t>(_score); }
    std::uint32_t getStarRating() const { return static_cast<std::uint32_t>(_starRating); }
    std::uint32_t getStarCounterPercentage() const;
    double starCounterPercentage() const { return _starCounterPercentage; }
    std::int32_t pointValPerSec() const { return _pointValPerSec; }
    std::uint32_t pointValPerStar() const { return _pointValPerStar; }
    std::int32_t moveScore() const { return static_cast<std::int32_t>(_moveScore); }
    std::uint32_t timeScore() const { return _timeScore; }
    std::uint32_t starScore() const { return _starScore; }

    std::uint32_t remainingTime() const { return _remainingTime; }
    void setRemainingTime(std::uint32_t value) { _remainingTime = value; }
    std::int32_t moveCount() const { return _moveCount; }
    void setMoveCount(std::int32_t value) { _moveCount = value; }
    std::int32_t coinRewardCount() const { return _coinRewardCount; }
    void setCoinRewardCount(std::int32_t value) { _coinRewardCount = value; }

  private:
    void calculateScore();
    void calculateStar();
    void printScores() const;

    std::uint32_t _totalTime = 0;
    std::uint32_t _totalPoint = 0;
    std::uint32_t _remainingTime = 0;
    std::int32_t _pointValPerSec = 0;
    std::uint32_t _pointValPerStar = 0;
    std::uint32_t _timeScore = 0;
    std::uint32_t _starScore = 0;
    std::uint32_t _moveScore = 0;
    std::uint32_t _coinScore = 0;
    std::int32_t _score = 0;
    std::int32_t _starRating = 0;
    double _starCounterPercentage = 0;
    std::int32_t _moveCount = 0;
    std::int32_t _coinRewardCount = 0;
    bool _isRushModeActive = false;
    bool _isLevelCompleted = false;
    bool _isLevelSkipped = false;
};

}  // namespace qm
