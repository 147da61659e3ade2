#include <gtest/gtest.h>

#include "modules/pipe/view/PipeDoubleLVC.h"
#include "modules/pipe/view/PipeDoubleStraightVC.h"
#include "modules/resources/model/AssetList.h"
#include "modules/sound/model/SoundList.h"
#include "platform/display/Juggler.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {
constexpr int L = Directions::LEFT, R = Directions::RIGHT, U = Directions::UP, D = Directions::DOWN;
constexpr double FILL_MS = 750;

FilledFlags flags(std::initializer_list<int> sides) {
    FilledFlags f{false, false, false, false};
    for (int s : sides) f[s] = true;
    return f;
}

struct PipeDoubleTest : ::testing::Test {
    PipeFixture f;
};
}  // namespace

TEST_F(PipeDoubleTest, EachChannelFillsByItselfAndBothCanRunAtOnce) {
    auto d = f.loose<PipeDoubleStraightVC>();
    ViewEvents ev(*d);
    d->playForward(L);
    d->playForward(R);  // same channel, still filling: ignored
    d->playForward(U);  // the other channel starts as well
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"started", "started"}));
    EXPECT_TRUE(plat::Juggler::main().contains(d->anims().at(L).get()));
    EXPECT_TRUE(plat::Juggler::main().contains(d->anims().at(U).get()));
    EXPECT_FALSE(plat::Juggler::main().contains(d->anims().at(R).get()));
    EXPECT_EQ(d->activeFillingDirections, flags({L, R, U, D}));
    f.run(FILL_MS + 50);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"started", "started", "filled 0", "filled 2"}));
    EXPECT_EQ(d->filledDirections, flags({L, R, U, D}));
    EXPECT_EQ(d->activeFillingDirections, flags({}));
}

TEST_F(PipeDoubleTest, InstantFillsChangeTheFlagsInPlacePerChannel) {
    auto d = f.loose<PipeDoubleStraightVC>();
    ViewEvents ev(*d);
    const FilledFlags* list = &d->filledDirections;
    d->playForward(L, true);
    EXPECT_EQ(d->filledDirections, flags({L, R}));
    EXPECT_EQ(d->activeFillingDirections, flags({L, R}));
    d->playForward(R, true);  // same channel: ignored
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"filled 0", "started"}));
    d->playForward(U, true);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"filled 0", "started", "filled 2", "started"}));
    EXPECT_EQ(d->filledDirections, flags({L, R, U, D}));
    EXPECT_EQ(&d->filledDirections, list);
}

TEST_F(PipeDoubleTest, TurnedDoubleStraightFillsItsHorizontalChannelOnTheRealVerticalSides) {
    // At rotation 1 the real LEFT side is the local DOWN side.
    auto d = f.loose<PipeDoubleStraightVC>(1);
    d->playForward(L);
    EXPECT_TRUE(plat::Juggler::main().contains(d->anims().at(D).get()));
    EXPECT_EQ(d->anims().at(D)->frames().front()->name().substr(0, 3), "s-d");
    f.run(FILL_MS + 50);
    EXPECT_EQ(d->filledDirections, flags({L, R}));
    EXPECT_EQ(d->channelRealSides(0), (std::array<int, 2>{U, D}));
}

TEST_F(PipeDoubleTest, DrainingEmptiesTheWholeChannelAndReportsEmptyOnlyWhenBothAreDry) {
    for (int drainSide : {L, R}) {
        auto d = f.loose<PipeDoubleLVC>();
        ViewEvents ev(*d);
        d->playForward(L, true);  // channel left-up
        d->playForward(R, true);  // channel right-down
        ev.clear();
        d->emptyPipe(drainSide == L ? U : D);  // either side of a channel drains it all
        EXPECT_EQ(d->filledDirections, drainSide == L ? flags({R, D}) : flags({L, U}));
        EXPECT_TRUE(ev.lines().empty());
        d->emptyPipe(drainSide == L ? R : L);
        EXPECT_EQ(d->filledDirections, flags({}));
        EXPECT_EQ(ev.lines(), (std::vector<std::string>{"empty"}));
        for (auto& [side, clip] : d->anims()) EXPECT_EQ(clip->currentFrame(), 0);
    }
    // No steam sound of their own.
    EXPECT_EQ(f.assets->played(SoundList::STEAM), 0u);
}

TEST_F(PipeDoubleTest, DrainingADryChannelStillResetsAndReportsWhenTheOtherIsDryToo) {
    auto d = f.loose<PipeDoubleStraightVC>();
    ViewEvents ev(*d);
    d->emptyPipe(U);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"empty"}));
    // While the other channel still brings water the piece is not empty (it must not turn).
    d->playForward(L);
    ev.clear();
    d->emptyPipe(U);
    EXPECT_TRUE(ev.lines().empty());
    f.run(FILL_MS + 50);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"filled 0"}));
}

TEST_F(PipeDoubleTest, DrainedChannelsRunningClipReportsNothing) {
    auto d = f.loose<PipeDoubleStraightVC>();
    ViewEvents ev(*d);
    d->playForward(U);
    d->emptyPipe(D);
    f.run(2000);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"started", "empty"}));
}

TEST_F(PipeDoubleTest, HurryWarningShowsTheRedOfTheChannelsHoldingWater) {
    struct Case {
        bool straight;
        std::vector<int> fills;
        std::string texture;
    };
    const std::vector<Case> cases{
        {true, {U}, AssetList::DOUBLE_STRAIGHT_BASE_RED_2},
        {true, {L}, AssetList::DOUBLE_STRAIGHT_BASE_RED_1},
        {true, {L, D}, AssetList::DOUBLE_STRAIGHT_BASE_RED_3},
        {true, {}, AssetList::DOUBLE_STRAIGHT_BASE_RED_2},
        {false, {R}, AssetList::DOUBLE_L_BASE_RED_1},
        {false, {U}, AssetList::DOUBLE_L_BASE_RED_2},
        {false, {U, D}, AssetList::DOUBLE_L_BASE_RED_3},
        {false, {}, AssetList::DOUBLE_L_BASE_RED_2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texture);
        std::shared_ptr<PipeBaseVC> d;
        if (c.straight)
            d = f.loose<PipeDoubleStraightVC>();
        else
            d = f.loose<PipeDoubleLVC>();
        for (int side : c.fills) d->playForward(side, true);
        d->hurryEffect(true);
        EXPECT_EQ(d->basePipeRed()->texture()->name(), c.texture);
        f.run(3100);
        EXPECT_DOUBLE_EQ(d->basePipeRed()->alpha(), 1);
        d->hurryEffect(false);
        f.run(1100);
        EXPECT_DOUBLE_EQ(d->basePipeRed()->alpha(), 0);
    }
}

TEST_F(PipeDoubleTest, WarningRedLitBeforeAReplayStepStillFadesWhenTheWarningStops) {
    // Time runs out while the warning is on: the replay makes a channel red the current one.
    auto d = f.loose<PipeDoubleStraightVC>();
    d->playForward(L, true);
    d->hurryEffect(true);
    auto warning = d->basePipeRed();
    f.run(3100);
    d->cyanAnim(L);
    f.run(500);
    d->hurryEffect(false);
    d->endNodeFinded();
    f.run(1100);
    EXPECT_DOUBLE_EQ(warning->alpha(), 0);
}

TEST_F(PipeDoubleTest, ReplayStepsMarkEachChannelUntilThePathIsFound) {
    auto d = f.loose<PipeDoubleStraightVC>();
    EXPECT_EQ(d->basePipeCyan(), nullptr);
    d->cyanAnim(L);
    d->cyanAnim(U);
    ASSERT_EQ(d->redImages().size(), 2u);
    auto first = d->redImages()[0], second = d->redImages()[1];
    EXPECT_EQ(first->texture()->name(), AssetList::DOUBLE_STRAIGHT_BASE_RED_1);
    EXPECT_EQ(second->texture()->name(), AssetList::DOUBLE_STRAIGHT_BASE_RED_2);
    f.run(2000);
    // The cyan images are gone; the reds stay at half, marking the replayed channels.
    EXPECT_EQ(d->overEffectLayer().numChildren(), 5);  // the common effects only
    EXPECT_DOUBLE_EQ(first->alpha(), 0.5);
    d->endNodeFinded();
    EXPECT_TRUE(d->redImages().empty());
    f.run(1100);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_TRUE(second->isDisposed());
    EXPECT_EQ(first->parent(), nullptr);
}

TEST_F(PipeDoubleTest, ReplayAfterThePathIsFoundFadesItsOwnRedAway) {
    auto d = f.loose<PipeDoubleLVC>();
    d->endNodeFinded();
    d->cyanAnim(R);
    auto red = d->redImages().front();
    f.run(1500);
    EXPECT_TRUE(red->isDisposed());
    EXPECT_TRUE(d->redImages().empty());
}

TEST_F(PipeDoubleTest, DoubleLExplodesSilentlyAndDropsItsReplayReds) {
    auto d = f.loose<PipeDoubleLVC>();
    d->playForward(L, true);
    d->cyanAnim(L);
    auto red = d->redImages().front();
    d->explodePipe();
    EXPECT_TRUE(d->redImages().empty());
    EXPECT_DOUBLE_EQ(d->anims().at(L)->alpha(), 0);
    f.run(1100);
    EXPECT_TRUE(red->isDisposed());
    EXPECT_EQ(f.assets->played(SoundList::PIPE_FLING), 0u);
    auto s = f.loose<PipeDoubleStraightVC>();
    s->explodePipe();
    EXPECT_EQ(f.assets->played(SoundList::PIPE_FLING), 1u);
}

TEST_F(PipeDoubleTest, EditorInputsComeInTwoPairs) {
    for (bool straight : {true, false}) {
        std::shared_ptr<PipeBaseVC> d;
        if (straight)
            d = std::make_shared<PipeDoubleStraightVC>();
        else
            d = std::make_shared<PipeDoubleLVC>();
        d->addTextInput();
        ASSERT_TRUE(d->indexText1 && d->directionText1 && d->indexText2 && d->directionText2);
        EXPECT_EQ(d->indexText2->text(), "1");
        EXPECT_EQ(d->directionText2->text(), "u");
        EXPECT_DOUBLE_EQ(d->indexText2->x(), -60);
        EXPECT_DOUBLE_EQ(d->indexText2->y(), 20);
        EXPECT_DOUBLE_EQ(d->directionText2->x(), 20);
        EXPECT_DOUBLE_EQ(d->indexText1->y(), -60);
        // The second pair is added first.
        EXPECT_LT(d->getChildIndex(d->indexText2.get()), d->getChildIndex(d->indexText1.get()));
    }
}
