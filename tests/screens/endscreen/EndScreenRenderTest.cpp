// The end screen drawn headless with the real art, written to build/screens/: a success with
// the new-high-score badge and the coins (end-success-highscore.png), and a failure
// (end-fail.png).
#include <gtest/gtest.h>

#include "controls/IconButton.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "screens/endscreen/view/EndScreenVC.h"
#include "screens/transitions/ScreenTransition.h"
#include "support/LevelRoadFixture.h"
#include "support/PixelChecks.h"

using namespace qm;
using namespace qm::test;
namespace px = qm::test::pixels;

namespace {

// A box of `half` around the middle of an object.
plat::Rectangle middleOf(const plat::testing::Harness& h, const plat::DisplayObject& o, double half) {
    plat::Rectangle b = px::boundsOf(h, o);
    return {b.x + b.width / 2 - half, b.y + b.height / 2 - half, 2 * half, 2 * half};
}

std::shared_ptr<EndScreenVC> show(LevelRoadFixture& f, std::shared_ptr<EndGameParamVO> p) {
    f.makeWorlds({3, 2});
    f.changeScreen(ScreenList::END_SCREEN, std::move(p), ScreenTransition::CROSS_FADE);
    return f.screen<EndScreenVC>();
}

void expectButtonsDrawn(const LevelRoadFixture& f, const EndScreenVC& view) {
    for (const auto& row : {view.buttonRow1(), view.buttonRow2()})
        for (const auto& b : row)
            EXPECT_GT(px::share(f.harness, px::boundsOf(f.harness, *b), px::cream), 0.2) << b->name();
}

}  // namespace

TEST(EndScreenRender, ASuccessWithANewHighScoreShowsStarsBadgeAndCoins) {
    LevelRoadFixture f;
    auto p = std::make_shared<EndGameParamVO>(EndGameParamVO{.remainingTime = 45,
                                                             .starCount = 3,
                                                             .starAdditionalPoint = 500,
                                                             .timeAdditionalPoint = 10,
                                                             .highScore = 1200,
                                                             .coinWon = 3,
                                                             .moveScore = 800});
    auto view = show(f, p);
    f.run(3500);  // the stars have turned; the count-up runs
    const plat::testing::Harness::Frame before = f.harness.frame();
    f.run(4500);  // finished, badge and coins in place
    ASSERT_TRUE(f.harness.capturePNG(LevelRoadFixture::pngPath("end-success-highscore")));

    EXPECT_GT(px::colours(f.harness), 2000u);
    EXPECT_EQ(view->scoreValue()->text(), "2750");
    for (const auto& star : {view->firstStar(), view->secondStar(), view->thirdStar()})
        EXPECT_GT(px::share(f.harness, middleOf(f.harness, *star, 20), px::gold), 0.6);
    EXPECT_GT(px::count(f.harness, px::boundsOf(f.harness, *view->feedbackWord()), px::white), 300);
    EXPECT_GT(px::count(f.harness, px::boundsOf(f.harness, *view->highScoreValue()), px::white), 60);
    // The badge stands where there was none before the count-up ended.
    ASSERT_NE(view->badge(), nullptr);
    const plat::Rectangle badge = middleOf(f.harness, *view->badge(), 40);
    const plat::testing::Harness::Frame after = f.harness.frame();
    int changed = 0, samples = 0;
    for (int y = static_cast<int>(badge.y); y < badge.bottom(); y += 2)
        for (int x = static_cast<int>(badge.x); x < badge.right(); x += 2, ++samples) {
            px::Rgb a = px::rgbOf(before.at(x, y)), b = px::rgbOf(after.at(x, y));
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90) ++changed;
        }
    EXPECT_GT(changed, samples / 2);
    ASSERT_EQ(view->coins().size(), 3u);
    for (const auto& coin : view->coins())
        EXPECT_GT(px::share(f.harness, px::boundsOf(f.harness, *coin), px::gold),
                  0.2);  // round coins in turned boxes
    expectButtonsDrawn(f, *view);
}

TEST(EndScreenRender, AFailureShowsGreyStarsAndNoBadge) {
    LevelRoadFixture f;
    auto p = std::make_shared<EndGameParamVO>(EndGameParamVO{.starCount = -1, .highScore = 1200});
    auto view = show(f, p);
    f.run(4000);
    ASSERT_TRUE(f.harness.capturePNG(LevelRoadFixture::pngPath("end-fail")));

    EXPECT_GT(px::colours(f.harness), 2000u);
    EXPECT_EQ(view->feedbackWord()->text(), "TOO BAD!");
    EXPECT_GT(px::count(f.harness, px::boundsOf(f.harness, *view->feedbackWord()), px::white), 300);
    for (const auto& star : {view->firstStar(), view->secondStar(), view->thirdStar()}) {
        const plat::Rectangle middle = middleOf(f.harness, *star, 20);
        EXPECT_LT(px::share(f.harness, middle, px::gold), 0.05);
        EXPECT_GT(px::share(f.harness, middle, px::slate), 0.5);
    }
    EXPECT_EQ(view->badge(), nullptr);
    EXPECT_TRUE(view->coins().empty());
    expectButtonsDrawn(f, *view);
}
