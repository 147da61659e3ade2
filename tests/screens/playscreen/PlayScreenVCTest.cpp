// The play screen view: its layout by the screen's shape, cell picking, the fish's moods, the
// finish sequences on the virtual clock and the Cross's four-way placement.
#include <gtest/gtest.h>

#include "controls/StateButton.h"
#include "modules/level/model/TileTypes.h"
#include "screens/playscreen/PlayScreenFixture.h"
#include "screens/playscreen/view/PlayScreenBottomMenu.h"
#include "screens/playscreen/view/PlayScreenLeftMenu.h"
#include "screens/playscreen/view/PlayScreenSubMenu.h"
#include "screens/playscreen/view/PlayScreenTopMenu.h"
#include "screens/popups/wheeloffortune/controller/events/WheelEvent.h"

using namespace qm;
using namespace qmtest;

namespace {

// A native screen whose design height is exactly `designHeight` (720 wide).
PlayFixture& started(std::unique_ptr<PlayFixture>& holder, int designHeight) {
    // Assigning straight away would build the new fixture first and destroy the old one after it,
    // and that clean-up would then wipe the settings of the new one.
    holder.reset();  // the old one's clean-up resets the game's settings
    holder = std::make_unique<PlayFixture>(720, designHeight);
    holder->addLevel(0, 0);
    holder->start(0, 0);
    // The reference is good until the next call with the same holder, which destroys this fixture.
    return *holder;
}

}  // namespace

TEST(PlayScreenView, AScaleOfThreeQuartersKeepsTheBottomMenuAndLessMovesItLeft) {
    std::unique_ptr<PlayFixture> holder;
    PlayFixture& exact = started(holder, 340 + 720);  // bars 200 + 140, board at 0.75
    // The limit belongs to the bottom layout: 720 / 960 is exactly 0.75 and the menu stays below
    // the board.
    EXPECT_FALSE(exact.screen().isLeftLayout());
    EXPECT_DOUBLE_EQ(exact.screen().boardScale(), 0.75);
    EXPECT_NE(dynamic_cast<PlayScreenBottomMenu*>(exact.screen().subMenu()), nullptr);

    // One pixel less gives 719 / 960, about 0.749, and the menu moves. The call also destroys the
    // fixture behind exact, which must not be used from here on.
    PlayFixture& shorter = started(holder, 340 + 719);
    PlayScreenVC& s = shorter.screen();
    EXPECT_TRUE(s.isLeftLayout());
    EXPECT_NE(dynamic_cast<PlayScreenLeftMenu*>(s.subMenu()), nullptr);
    // Without the bottom bar the board takes the whole height under the top bar.
    EXPECT_DOUBLE_EQ(s.bottomHudHeight(), 0);
    // 859 / 960 is about 0.895, well above the 0.75 of the bottom layout, since the height of the
    // bottom bar now goes to the board.
    EXPECT_NEAR(s.boardScale(), (1059.0 - 200) / 960, 1e-9);
    // The board is about 644 wide and sits flush right, which leaves a column of some 76 for the
    // menu.
    EXPECT_NEAR(s.tileContainer()->x(), 720 - 720 * s.boardScale(), 1e-9);
    EXPECT_DOUBLE_EQ(s.tileContainer()->y(), 200);
    // The background and the effects are separate layers. They need the board's scale and
    // position, or they would drift away from the pipes.
    for (const auto& layer : {s.bgContainer(), s.overPipeEffectContainer()}) {
        EXPECT_DOUBLE_EQ(layer->scaleX(), s.boardScale());
        EXPECT_DOUBLE_EQ(layer->x(), s.tileContainer()->x());
    }
}

TEST(PlayScreenView, OnATallScreenTheBoardKeepsItsOwnSizeCentredBetweenTheBars) {
    std::unique_ptr<PlayFixture> holder;
    PlayScreenVC& s = started(holder, 1600).screen();
    EXPECT_FALSE(s.isLeftLayout());
    EXPECT_DOUBLE_EQ(s.boardScale(), 1);
    EXPECT_DOUBLE_EQ(s.tileContainer()->scaleX(), 1);
    EXPECT_DOUBLE_EQ(s.tileContainer()->x(), 0);
    // Between the bars there are 1260 pixels. The board takes 960 of them, and the remaining 300
    // are split evenly, so it starts at 350.
    EXPECT_DOUBLE_EQ(s.tileContainer()->y(), 200 + (1600 - 340 - 960) / 2.0);
    EXPECT_DOUBLE_EQ(s.subMenu()->y(), 1600 - 140);
}

TEST(PlayScreenView, CellPickingFindsTheCellUnderAPointInBothLayouts) {
    // 1280 leaves 940 for the board, a scale of about 0.98 and the bottom menu. 1000 leaves 660,
    // about 0.69, and gives the left menu.
    for (int designHeight : {1280, 1000}) {
        std::unique_ptr<PlayFixture> holder;
        PlayScreenVC& s = started(holder, designHeight).screen();
        // The cases are written in the board's own units, 120 to a cell, and turned into stage
        // points here, so one table serves both scales.
        auto at = [&](double x, double y) { return s.getSelectedTileData(s.tileContainer()->localToGlobal({x, y})); };
        struct Case {
            double x, y;
            int row, column;
            unsigned type;
        };
        // A cell owns its left and top edge but not the opposite ones: 119.5 is column 0, 120.5 is
        // column 1, and 720 or 960 is outside. The -0.5 cases matter because plain truncation of
        // -0.5 / 120 would give cell 0. Outside the board the answer is still an object, with -1
        // for row and column and type BLANK.
        const std::vector<Case> cases = {
            {0.5, 0.5, 0, 0, TileTypes::PIPE_START},   {119.5, 119.5, 0, 0, TileTypes::PIPE_START},
            {120.5, 0.5, 0, 1, TileTypes::BLANK},      {719.5, 959.5, 7, 5, TileTypes::BLANK},
            {60, 4 * 120 + 60, 4, 0, TileTypes::PIPE_FINISH},
            {720, 10, -1, -1, TileTypes::BLANK},       {-0.5, 10, -1, -1, TileTypes::BLANK},
            {10, 960, -1, -1, TileTypes::BLANK},       {10, -0.5, -1, -1, TileTypes::BLANK},
        };
        for (const Case& c : cases) {
            auto tile = at(c.x, c.y);
            EXPECT_EQ(tile->rowIndex, c.row) << designHeight << " " << c.x << "," << c.y;
            EXPECT_EQ(tile->columnIndex, c.column) << designHeight << " " << c.x << "," << c.y;
            EXPECT_EQ(tile->type, c.type) << designHeight << " " << c.x << "," << c.y;
        }
        EXPECT_TRUE(at(3 * 120 + 60, 4 * 120 + 60)->isLocked);  // the locked four-way
        EXPECT_FALSE(at(60, 60)->isLocked);
    }
}

TEST(PlayScreenView, AMoodPlaysItsFramesThenReturnsToIdleAfterItsStay) {
    std::unique_ptr<PlayFixture> holder;
    PlayFixture& f = started(holder, 1280);
    PlayScreenVC& s = f.screen();
    plat::MovieClipPtr fish = s.bottomHud()->fish();
    // Angry runs from frame 158 to 173. That is 15 frames in 0.9375 s, or 16 a second, and then it
    // stays for the 4 s asked for. The return is therefore due at about 4.94 s, between the checks
    // at 4.8 and 5.1 s.
    s.playFishAnim("angry", 4);
    EXPECT_EQ(fish->currentFrame(), 158);
    f.run(500);
    EXPECT_GT(fish->currentFrame(), 158);
    f.run(500);  // 173 reached after 0.9375 s
    EXPECT_EQ(fish->currentFrame(), 173);
    f.run(3800);
    EXPECT_EQ(s.currentMood(), "angry");
    f.run(300);
    EXPECT_EQ(s.currentMood(), "idle");

    // A mood asked for during another cancels the other's return.
    s.playFishAnim("angry", 4);
    // Happy starts at 1.5 s. Its 26 frames take about 1.6 s, so with the stay it is over after
    // some 2.6 s. Angry's own return would have come at about 4.94 s, which the last 2 s run past.
    f.run(1500);
    s.playFishAnim("happy");
    f.run(1700 + 1100);  // happy's 26 frames and its 1-s stay
    EXPECT_EQ(s.currentMood(), "idle");
    f.run(2000);
    EXPECT_EQ(s.currentMood(), "idle");
    // A text that names no mood only stops the fish.
    s.playFishAnim("bored");
    // The frame is read after the call and compared half a second later: eight frames would have
    // gone by if the fish were still playing.
    const int frame = fish->currentFrame();
    f.run(500);
    EXPECT_EQ(fish->currentFrame(), frame);
}

TEST(PlayScreenView, AFailureAnnouncedTwiceRunsOneFailSequence) {
    std::unique_ptr<PlayFixture> holder;
    PlayFixture& f = started(holder, 1280);
    f.fail();
    f.run(1000);
    // The sound is counted here and again after 5.5 s. A second sequence, started at once or
    // later, would raise the count.
    EXPECT_EQ(f.assets->played("sounds/Level_Failed.mp3"), 1u);
    EXPECT_EQ(f.screen().currentMood(), "angry");
    f.run(500);  // the last step: the dead fish and the wave
    EXPECT_TRUE(f.screen().isWavePlaying());
    EXPECT_EQ(f.assets->played("sounds/Bubble_loop.mp3"), 1u);
    EXPECT_FALSE(f.screen().topHud()->pauseButton()->enabled());
    // The dead fish replaces the living one with a short delay after it is announced, so the check
    // waits another second.
    f.run(1000);
    EXPECT_TRUE(f.screen().subMenu()->deadFish()->visible());
    EXPECT_FALSE(f.screen().subMenu()->fish()->visible());
    // By now the loop has been stopped and the end screen requested, each exactly once.
    f.run(3000);
    EXPECT_EQ(f.count("SoundEvent_Stop sounds/Bubble_loop.mp3"), 1u);
    EXPECT_EQ(f.count("ScreenChangeEvent_ChangeScreen ScreenList_EndScreen"), 1u);
    EXPECT_EQ(f.assets->played("sounds/Level_Failed.mp3"), 1u);
    // The bubbles rise on for a while after the wave, then are gone.
    EXPECT_GT(f.screen().bubbleLayer()->numChildren(), 0);
    f.run(5000);
    EXPECT_EQ(f.screen().bubbleLayer()->numChildren(), 0);
}

TEST(PlayScreenView, TheFinishWaitsForThePrizeWheelThenRunsInFull) {
    std::unique_ptr<PlayFixture> holder;
    PlayFixture& f = started(holder, 1280);
    f.run(1000);
    // The wheel announces itself before the level is completed, and that order is what holds the
    // finish back.
    WheelEvent willShow(WheelEvent::WHEEL_WILL_SHOW);
    f.dispatch(willShow);
    f.complete(LevelFinishTypes::SUCCESSFUL);
    // Six seconds would be enough for the whole finish, which takes less than 4.5 s once it is
    // released below. The zero counts therefore mean that it has not begun.
    f.run(6000);
    EXPECT_FALSE(f.screen().isFinishShown());
    EXPECT_EQ(f.assets->played("sounds/Level_Completed.mp3"), 0u);
    EXPECT_EQ(f.count("ScreenChangeEvent_ChangeScreen ScreenList_EndScreen"), 0u);
    WheelEvent dismissed(WheelEvent::WHEEL_DISMISSED);
    f.dispatch(dismissed);
    // The finish starts inside the dispatch of the dismissal, without waiting for a frame.
    EXPECT_TRUE(f.screen().isFinishShown());
    f.run(1500);
    EXPECT_EQ(f.assets->played("sounds/Level_Completed.mp3"), 1u);
    f.run(3000);
    EXPECT_EQ(f.count("ScreenChangeEvent_ChangeScreen ScreenList_EndScreen"), 1u);
    // A second dismissal changes nothing.
    f.dispatch(dismissed);
    f.run(4000);
    EXPECT_EQ(f.assets->played("sounds/Level_Completed.mp3"), 1u);
}

TEST(PlayScreenView, AfterASuccessTheFishSwimsHomeAndTheButtonsAreOffForGood) {
    std::unique_ptr<PlayFixture> holder;
    PlayFixture& f = started(holder, 1280);
    // Retry is dim for its first three seconds. Waiting them out lets its alpha of 1 below show
    // that the finish left its look alone.
    f.run(3000);
    f.complete(LevelFinishTypes::SUCCESSFUL);
    f.run(1900);  // the perfect badge: the last step at 1.8 s
    EXPECT_EQ(f.screen().currentMood(), "amazed");
    EXPECT_EQ(f.assets->played("sounds/EndScreen_Hiscore.mp3"), 1u);
    // Forgets what was sent so far, so the empty list below speaks for the taps alone.
    f.bus.clear();
    auto& top = *f.screen().topHud();
    // Pause and retry keep their look; skip went dim when the level was decided.
    EXPECT_DOUBLE_EQ(top.pauseButton()->alpha(), 1);
    EXPECT_DOUBLE_EQ(top.retryButton()->alpha(), 1);
    EXPECT_DOUBLE_EQ(top.skipButton()->alpha(), PlayScreenTopMenu::DISABLED_ALPHA);
    for (auto* b : {top.pauseButton().get(), top.retryButton().get(), top.skipButton().get()}) b->trigger();
    EXPECT_TRUE(f.events({"PauseEvent", "ScreenChange", "ScreenPopup", "GameEvent"}).empty());
    // The last step at 1.8 s plus 2.35 s of swim makes 4.15 s. The checks fall at 4.1 and 4.2 s
    // after the completion.
    f.run(2200);
    EXPECT_EQ(f.count("ScreenChangeEvent_ChangeScreen ScreenList_EndScreen"), 0u);
    f.run(100);  // 2.35 s of swim after the last step
    EXPECT_EQ(f.count("ScreenChangeEvent_ChangeScreen ScreenList_EndScreen"), 1u);
}

TEST(PlayScreenView, TheFourWayFillsOnlyFromASideThatHeldWater) {
    std::unique_ptr<PlayFixture> holder;
    PlayFixture& f = started(holder, 1280);
    PlayScreenVC& s = f.screen();
    // (1, 0) holds water coming down from the start; (2, 0) is dry; (6, 4) is empty.
    s.pipeAt(1, 0)->playForward(Directions::UP, true);
    s.changePipeOnTile(1, 0, TileTypes::PIPE_FOUR_WAY, Directions::UP);
    // The same side is passed for the dry pipe as for the filled one. The direction alone must not
    // start the water; the old pipe has to have held some on that side.
    s.changePipeOnTile(2, 0, TileTypes::PIPE_FOUR_WAY, Directions::UP);
    s.changePipeOnTile(6, 4, TileTypes::PIPE_FOUR_WAY, -1);
    // Looked up after the change and before the clock moves: the board already answers with the
    // four-way while the piece is still on its way.
    PipeBaseVC* filled = s.pipeAt(1, 0);
    PipeBaseVC* dry = s.pipeAt(2, 0);
    ASSERT_EQ(filled->type(), TileTypes::PIPE_FOUR_WAY);
    EXPECT_EQ(f.assets->played("sounds/4way_fling.mp3"), 3u);
    f.run(1100);
    // The centre of cell (1, 0): x is 0 * 120 + 60 and y is 1 * 120 + 60.
    EXPECT_DOUBLE_EQ(filled->x(), 60);
    EXPECT_DOUBLE_EQ(filled->y(), 180);
    EXPECT_NEAR(filled->rotation(), 0, 1e-9);
    EXPECT_EQ(f.assets->played("sounds/4way_plant.mp3"), 3u);
    // The piece has landed by 1.1 s but takes no water yet; the filling begins within the next 200
    // ms.
    EXPECT_FALSE(filled->activeFillingDirections[Directions::UP]);
    f.run(200);
    // Either flag will do, filling or already filled, so the check does not depend on how fast the
    // water runs.
    EXPECT_TRUE(filled->activeFillingDirections[Directions::UP] || filled->filledDirections[Directions::UP]);
    EXPECT_FALSE(dry->activeFillingDirections[Directions::UP] || dry->filledDirections[Directions::UP]);
    EXPECT_EQ(s.pipeAt(6, 4)->type(), TileTypes::PIPE_FOUR_WAY);
}

TEST(PlayScreenView, TheFreezeOverlayAndTheTimeEffectComeAndGo) {
    std::unique_ptr<PlayFixture> holder;
    PlayFixture& f = started(holder, 1280);
    PlayScreenVC& s = f.screen();
    // Freezing covers two places, the overlay of the screen and the ice over the time field, and
    // both must come and go together.
    s.activateFreeze();
    f.run(1000);
    EXPECT_DOUBLE_EQ(s.freezeImage()->alpha(), 1);
    EXPECT_DOUBLE_EQ(s.topHud()->_freeze->alpha(), 1);
    s.deactivateFreeze();
    f.run(500);
    EXPECT_DOUBLE_EQ(s.freezeImage()->alpha(), 0);
    EXPECT_DOUBLE_EQ(s.topHud()->_freeze->alpha(), 0);

    // The count is taken first, so the test does not depend on how many children the screen has of
    // its own.
    const int before = s.numChildren();
    s.timeAnim();
    EXPECT_GT(s.numChildren(), before + 25);  // a band, the streaks and the gold clips at once
    f.run(3000);
    EXPECT_EQ(s.numChildren(), before);  // each removed itself
}
