#pragma once

namespace qm {

// The end screen's parameter: the results of the run that just ended.
// A failed level is told only by starCount -1.
struct EndGameParamVO {
    int remainingTime = 0;        // seconds left on the level clock at the end
    int starCount = 0;            // 0 to 3; -1 marks a failure
    int starAdditionalPoint = 0;  // points per star
    int timeAdditionalPoint = 0;  // points per second left
    int worldId = 0;
    int levelId = 0;
    int highScore = 0;  // the level's stored high score before this run
    int coinWon = 0;
    int moveScore = 0;
    bool isPerfect = false;
    // The play screen has already written this result (a skip, a quit during the finish): the
    // end screen shows it and writes nothing again.
    bool resultWritten = false;
};

}  // namespace qm
