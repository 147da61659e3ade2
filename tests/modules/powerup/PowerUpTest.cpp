#include <gtest/gtest.h>

#include <limits>

#include "modules/powerup/model/PowerUpModel.h"
#include "modules/powerup/model/PowerUpTypes.h"
#include "support/EngineHarness.h"

namespace qm {
namespace {

using Strings = std::vector<std::string>;

struct PowerUps : ::testing::Test, test::EngineFixture {
    PowerUpModel& model() { return context.injector().get<PowerUpModel>(); }
};

TEST_F(PowerUps, AFreshStockIsFreezeUndoCrossTimeThreeEach) {
    const auto& list = model().getPowerUps();
    ASSERT_EQ(list.size(), 4u);
    const struct {
        int type;
        const char* name;
        const char* icon;
        const char* description;
    } expected[] = {
        {PowerUpTypes::FREEZE, "Freeze", "Freeze",
         "This power up allows you to freeze the water flow and time whenever you want!"},
        {PowerUpTypes::UNDO, "Undo", "Undo", "This power up allows you to reset last three pipes!"},
        {PowerUpTypes::CROSS, "Cross", "4way",
         "This power up allows you to place the 4-way pipe anywhere on the grid!"},
        {PowerUpTypes::ADDITIONAL_TIME, "Time", "Time",
         "This power up allows you to add extra 5 seconds to he counter!"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i]->type, expected[i].type);
        EXPECT_EQ(list[i]->name, expected[i].name);
        EXPECT_EQ(list[i]->iconTextureName, expected[i].icon);
        EXPECT_EQ(list[i]->description, expected[i].description);
        EXPECT_EQ(list[i]->count, 3);
    }
    // The list is the saved record's own.
    EXPECT_EQ(&list, &model().powerUpModelData()->powerUpVector);
}

TEST_F(PowerUps, ASavedStockIsKeptAndNotCreatedAgain) {
    auto saved = std::make_shared<PowerUpModelDataVO>();
    auto time = std::make_shared<PowerUpDataVO>();
    time->type = PowerUpTypes::ADDITIONAL_TIME;
    time->name = "Time";
    time->count = 7;
    saved->powerUpVector.push_back(time);
    model().init(saved);
    ASSERT_EQ(model().getPowerUps().size(), 1u);
    EXPECT_EQ(model().getPowerUpWithType(PowerUpTypes::ADDITIONAL_TIME)->count, 7);
    EXPECT_EQ(model().getPowerUpWithType(PowerUpTypes::FREEZE), nullptr);
    model().addPowerUpByType(PowerUpTypes::FREEZE, 2);  // no such record: nothing
    EXPECT_EQ(model().getPowerUps().size(), 1u);
}

TEST_F(PowerUps, BuyingAddsSavesThenRedraws) {
    PowerUpEvent buy(PowerUpEvent::BUY, PowerUpTypes::UNDO, 1);
    context.dispatch(buy);
    EXPECT_EQ(model().getPowerUpWithType(PowerUpTypes::UNDO)->count, 4);
    EXPECT_EQ(recorder->events({"DbEvent", "PowerupEvent_Updated"}),
              (Strings{"DbEvent_SaveGame", "PowerupEvent_Updated(-1)"}));
    PowerUpEvent prize(PowerUpEvent::BUY, PowerUpTypes::CROSS, 2);
    context.dispatch(prize);
    EXPECT_EQ(model().getPowerUpWithType(PowerUpTypes::CROSS)->count, 5);
}

TEST_F(PowerUps, ACountAtItsLimitStaysThere) {
    // A saved count at the top of its range: one more must not wrap it round to a negative stock.
    model().getPowerUpWithType(PowerUpTypes::FREEZE)->count = std::numeric_limits<std::int32_t>::max();
    PowerUpEvent prize(PowerUpEvent::BUY, PowerUpTypes::FREEZE, 5);
    context.dispatch(prize);
    EXPECT_EQ(model().getPowerUpWithType(PowerUpTypes::FREEZE)->count,
              std::numeric_limits<std::int32_t>::max());
}

TEST_F(PowerUps, UsingTheLastOneLeavesZeroAndAUseAtZeroChangesNothing) {
    startLevel({"S0", "I0", "I1", "F0"});
    for (int i = 0; i < 3; ++i) usePowerUp(PowerUpTypes::CROSS);
    EXPECT_EQ(model().getPowerUpWithType(PowerUpTypes::CROSS)->count, 0);
    recorder->clear();
    usePowerUp(PowerUpTypes::CROSS);
    EXPECT_EQ(model().getPowerUpWithType(PowerUpTypes::CROSS)->count, 0);
    // The Cross changes only the stock and the fish: no engine effect, no redraw at 0.
    EXPECT_EQ(recorder->events(),
              (Strings{"PowerupEvent_PowerupUsed(3)", "BusterEvent_playAnim(happy)", "DbEvent_SaveGame"}));
}

TEST_F(PowerUps, ATimeUseRunsTheEngineThenSoundFishStockAndSave) {
    startLevel({"S0", "I0", "I1", "F0"});
    advance(2000);
    recorder->clear();
    usePowerUp(PowerUpTypes::ADDITIONAL_TIME);
    EXPECT_EQ(recorder->events(), (Strings{"PowerupEvent_PowerupUsed(1)", "GameEngineTimer_UpdateTime(103)",
                                           "SoundEvent_Play(sounds/Time.mp3)", "BusterEvent_playAnim(happy)",
                                           "PowerupEvent_Updated(-1)", "DbEvent_SaveGame"}));
    EXPECT_EQ(model().getPowerUpWithType(PowerUpTypes::ADDITIONAL_TIME)->count, 2);
    EXPECT_EQ(engine().TOTAL_LEVEL_TIME, 105u);
}

}  // namespace
}  // namespace qm
