// The level tool's generator and checker: the first levels of the first world let the water run
// through pieces already in place before the first one a player must turn.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "LevelChecker.h"
#include "LevelGenerator.h"
#include "Profile.h"
#include "Rules.h"
#include "modules/level/core/BoardSolver.h"
#include "modules/level/model/LevelFileReader.h"

namespace {

using levels::rules::LEARNING_LEVELS;

std::string committedText() {
    std::ifstream in(std::string(QM_SOURCE_DIR) + "/content/worldDatas.json", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool mentions(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST(LevelTool, TheFirstLevelsAreMadeWithRoomToLearn) {
    for (int l = 0; l < LEARNING_LEVELS; ++l) {
        SCOPED_TRACE("level " + std::to_string(l));
        const levels::Profile profile = levels::profileFor(0, l, 20);
        ASSERT_GT(profile.firstTurnStep, 0);
        EXPECT_TRUE(levels::rules::leavesRoomToLearn(profile.firstTurnStep));
        for (std::uint64_t seed : {1u, 7u, 12u}) {
            const levels::GeneratedLevel made = levels::generateLevel(profile, seed);
            ASSERT_NE(made.level, nullptr) << "seed " << seed;
            // The solver's answer, found afresh: nothing to turn before the water has run through
            // the pieces in place, and the level still needs turns.
            const qm::BoardSolver::Solution best = qm::BoardSolver::solve(*made.level);
            ASSERT_TRUE(best.found);
            ASSERT_FALSE(best.turns.empty());
            for (const auto& t : best.turns) EXPECT_GE(t.step, profile.firstTurnStep) << "seed " << seed;
            EXPECT_GE(levels::rules::waterReaches(best.turns.front().step), levels::rules::LEARNING_ROOM);
            EXPECT_EQ(made.metrics.firstTurnStep, best.turns.front().step);
            EXPECT_TRUE(levels::timeFits(made.level->totalTime, made.metrics));
        }
    }
    // Later levels may ask for a turn anywhere.
    EXPECT_EQ(levels::profileFor(0, LEARNING_LEVELS, 20).firstTurnStep, 0);
    EXPECT_EQ(levels::profileFor(1, 0, 20).firstTurnStep, 0);
}

TEST(LevelTool, TheCheckerRefusesAFirstLevelThatLeavesNoRoomToLearn) {
    const std::string text = committedText();
    ASSERT_FALSE(text.empty());
    const levels::CheckReport shipped = levels::checkLevelFile(text);
    EXPECT_TRUE(shipped.ok()) << (shipped.problems.empty() ? "" : shipped.problems.front());
    EXPECT_TRUE(mentions(shipped.figures, "world 0 level 0 teaches"));

    // Level 1-1 with every piece turned a quarter more: the water now meets a wrong piece right
    // after the start.
    auto root = nlohmann::ordered_json::parse(text);
    for (auto& tile : root["worlds"][0]["levels"][0]["pipes"])
        if (qm::BoardSolver::turnsInPlay(tile["type"].get<unsigned>(), tile["isLocked"].get<bool>()))
            tile["rotM"] = (tile["rotM"].get<unsigned>() + 1) % 4;
    const std::string changed = root.dump(2);
    std::string error;
    const auto data = qm::LevelFileReader::parse(changed, error);
    ASSERT_NE(data, nullptr) << error;
    const auto best = qm::BoardSolver::solve(*data->allWorlds[0]->levels[0]);
    ASSERT_TRUE(best.found);
    ASSERT_LT(levels::rules::waterReaches(best.turns.front().step), levels::rules::LEARNING_ROOM);

    const levels::CheckReport report = levels::checkLevelFile(changed);
    EXPECT_TRUE(mentions(report.problems, "world 0 level 0 teaches"));
    EXPECT_FALSE(mentions(report.problems, "world 0 level 1 teaches"));
}

}  // namespace
