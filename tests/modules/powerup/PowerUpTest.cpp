#include <gtest/gtest.h>

#include <limits>
#include <ostream>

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
         "This power up allows you to add extra 15 seconds to the counter!"},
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

TEST_F(PowerUps, ASavedTimeTextFromAnEarlierBuildTellsTheRightFigure) {
    // Earlier builds saved a text that promised 5 s; the power-up adds 15 s.
    auto saved = std::make_shared<PowerUpModelDataVO>();
    auto time = std::make_shared<PowerUpDataVO>();
    time->type = PowerUpTypes::ADDITIONAL_TIME;
    time->description = "This power up allows you to add extra 5 seconds to he counter!";
    auto cross = std::make_shared<PowerUpDataVO>();
    cross->type = PowerUpTypes::CROSS;
    cross->description = "a text of the player's own save";
    saved->powerUpVector = {time, cross};
    model().init(saved);
    EXPECT_EQ(model().getPowerUpWithType(PowerUpTypes::ADDITIONAL_TIME)->description,
              "This power up allows you to add extra 15 seconds to the counter!");
    EXPECT_EQ(model().getPowerUpWithType(PowerUpTypes::CROSS)->description, "a text of the player's own save");
}

// Every kind, used with one left and with none: the last one works and leaves 0; a use at 0
// changes nothing at all (no effect in the engine, no sound, no fish, no save).
struct UseAtStock {
    int type;
    int stock;
    Strings events;  // after the use request itself
};
void PrintTo(const UseAtStock& c, std::ostream* os) {
    *os << "type " << c.type << " at stock " << c.stock;
}

class PowerUpStock : public ::testing::TestWithParam<UseAtStock>, public test::EngineFixture {};

TEST_P(PowerUpStock, AUseNeedsOneInStock) {
    const UseAtStock& c = GetParam();
    PowerUpModel& stock = context.injector().get<PowerUpModel>();
    startLevel({"S0", "I0", "I0", "I0", "I0", "I1", "F0"});
    advanceTo(4000);  // the start has filled: every kind is available
    ASSERT_EQ(engine().lastFilledPipeStep(), 0);
    stock.getPowerUpWithType(c.type)->count = c.stock;
    recorder->clear();
    usePowerUp(c.type);
    Strings expected = {"PowerupEvent_PowerupUsed(" + std::to_string(c.type) + ")"};
    expected.insert(expected.end(), c.events.begin(), c.events.end());
    EXPECT_EQ(recorder->events(), expected);
    EXPECT_EQ(stock.getPowerUpWithType(c.type)->count, 0);
    const bool used = c.stock > 0;
    EXPECT_EQ(engine().isFreezePowerUpActive(), used && c.type == PowerUpTypes::FREEZE);
    EXPECT_EQ(engine().isUndoPowerUpActive(), used && c.type == PowerUpTypes::UNDO);
    EXPECT_EQ(engine().TOTAL_LEVEL_TIME, used && c.type == PowerUpTypes::ADDITIONAL_TIME ? 105u : 90u);
    // At 0 the water runs on untouched: the next step fills (1,0) at 6 s.
    if (!used) {
        recorder->clear();
        advanceTo(6000);
        EXPECT_EQ(recorder->events({"PipeEvent_fillPipe"}), (Strings{"PipeEvent_fillPipe(1,0,U)"}));
    }
}

const Strings kUsedTail = {"BusterEvent_playAnim(happy)", "PowerupEvent_Updated(-1)", "DbEvent_SaveGame"};
Strings usedWith(Strings head) {
    head.insert(head.end(), kUsedTail.begin(), kUsedTail.end());
    return head;
}

const std::vector<UseAtStock> kStockCases = {
    {PowerUpTypes::FREEZE, 0, {}},
    {PowerUpTypes::ADDITIONAL_TIME, 0, {}},
    {PowerUpTypes::UNDO, 0, {}},
    {PowerUpTypes::CROSS, 0, {}},
    {PowerUpTypes::FREEZE, 1, usedWith({"SoundEvent_Play(sounds/Freeze.mp3)"})},
    {PowerUpTypes::ADDITIONAL_TIME, 1,
     usedWith({"GameEngineTimer_UpdateTime(101)", "SoundEvent_Play(sounds/Time.mp3)"})},
    {PowerUpTypes::UNDO, 1, usedWith({"HurryupEvent_Stop", "SoundEvent_Play(sounds/Steam.mp3)"})},
    {PowerUpTypes::CROSS, 1, kUsedTail},
};

std::string stockCaseName(const ::testing::TestParamInfo<UseAtStock>& info) {
    static const char* const names[] = {"Freeze", "Time", "Undo", "Cross"};
    return std::string(names[info.param.type]) + "_stock" + std::to_string(info.param.stock);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PowerUpStock, ::testing::ValuesIn(kStockCases), stockCaseName);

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
