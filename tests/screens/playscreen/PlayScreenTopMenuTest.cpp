// The top menu: its time format, coin field, the retry button's delay, the blink of time added
// and the layout of its band.
#include <gtest/gtest.h>

#include "controls/StateButton.h"
#include "screens/playscreen/view/HeatmeterVC.h"
#include "screens/playscreen/view/PlayScreenTopMenu.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

// A top menu with a band of 720 by 200 on its own stage. The listeners are on the root, so heard
// holds the events that bubbled out of the menu.
struct Menu {
    PipeFixture f;
    std::shared_ptr<PlayScreenTopMenu> menu = std::make_shared<PlayScreenTopMenu>();
    std::vector<std::string> heard;

    Menu() {
        f.root->addChild(menu);
        menu->addContent(*f.assets, 720, 200);
        for (const std::string* t :
             {&PlayScreenTopMenu::PAUSE_CLICKED, &PlayScreenTopMenu::REFRESH, &PlayScreenTopMenu::SKIP_LEVEL})
            f.root->addEventListener(*t, plat::ListenerKey::named(this, *t),
                                     [this](plat::Event& e) { heard.push_back(e.type()); });
    }
    // Taps in the order pause, retry, skip, which is the order the expected lists rely on. A
    // button that is off gets its trigger too and has to swallow it itself.
    void tapAll() {
        for (auto* b : {menu->pauseButton().get(), menu->retryButton().get(), menu->skipButton().get()}) b->trigger();
    }
};

}  // namespace

TEST(PlayScreenTopMenu, TimeShowsMinutesAndTwoDigitSecondsAndZeroAlone) {
    // Zero and negative times give a bare "0". Above that the minutes are unpadded and the seconds
    // take two digits: 605 is 10 * 60 + 5, shown as "10:05".
    const std::vector<std::pair<int, std::string>> cases = {{0, "0"},      {-3, "0"},     {9, "0:09"},
                                                            {59, "0:59"},  {60, "1:00"},  {65, "1:05"},
                                                            {90, "1:30"},  {600, "10:00"}, {605, "10:05"}};
    for (const auto& [sec, shown] : cases) EXPECT_EQ(PlayScreenTopMenu::formatTime(sec), shown) << sec;
    Menu m;
    m.menu->setTime(65);
    EXPECT_EQ(m.menu->timerText()->text(), "1:05");
    m.menu->updateSkipCoin(0, 20);
    EXPECT_EQ(m.menu->coinText()->text(), "0/20");
    // The first number may exceed the second; it is shown in full and not capped.
    m.menu->updateSkipCoin(100, 20);
    EXPECT_EQ(m.menu->coinText()->text(), "100/20");
    m.menu->setScore(12480);
    EXPECT_EQ(m.menu->scoreText()->text(), "12480");
}

TEST(PlayScreenTopMenu, RetryAnswersOnlyAfterThreeSecondsAndTheButtonsBubbleTheirEvents) {
    Menu m;
    EXPECT_DOUBLE_EQ(m.menu->retryButton()->alpha(), PlayScreenTopMenu::DISABLED_ALPHA);
    // All three are tapped at time zero, but just two events arrive: retry is still off.
    m.tapAll();
    EXPECT_EQ(m.heard, (std::vector<std::string>{"PlayScreenTopMenu_pauseClicked", "PlayScreenTopMenu_skipLevel"}));
    m.heard.clear();
    // The taps at 2990 and 3010 ms bracket the delay of three seconds.
    m.f.run(2990);
    m.menu->retryButton()->trigger();
    EXPECT_TRUE(m.heard.empty());
    m.f.run(20);
    m.menu->retryButton()->trigger();
    EXPECT_EQ(m.heard, (std::vector<std::string>{"PlayScreenTopMenu_refresh"}));
    EXPECT_DOUBLE_EQ(m.menu->retryButton()->alpha(), 1);

    m.menu->disableSkipButton();
    EXPECT_DOUBLE_EQ(m.menu->skipButton()->alpha(), PlayScreenTopMenu::DISABLED_ALPHA);
    m.heard.clear();
    m.menu->skipButton()->trigger();
    EXPECT_TRUE(m.heard.empty());
}

TEST(PlayScreenTopMenu, ButtonsOffForGoodIgnoreTapsAndThePendingRetryDoesNotReviveThem) {
    Menu m;
    m.f.run(1000);
    // The buttons go off at 1 s, while retry's own delay still has 2 s to run. When that delay
    // ends, it must not switch retry back on.
    m.menu->toggleEnableButtons();
    m.f.run(2500);  // past the retry's 3 s
    m.tapAll();
    EXPECT_TRUE(m.heard.empty());
    EXPECT_FALSE(m.menu->retryButton()->enabled());
    EXPECT_DOUBLE_EQ(m.menu->pauseButton()->alpha(), 1);  // they keep their look
}

TEST(PlayScreenTopMenu, TimeAddedBlinksFiveTimesAndTwoBlinksEndTransparent) {
    Menu m;
    const auto& green = *m.menu->timeGreen();
    m.menu->timeAddedAnim();
    int lit = 0;
    bool wasLit = false;
    // The field is sampled every 50 ms for 2.4 s. A blink counts when alpha goes from anything
    // else to exactly 1, so one that stays lit over several samples counts once.
    for (int t = 0; t < 2400; t += 50) {
        m.f.run(50);
        const bool on = green.alpha() == 1;
        lit += on && !wasLit;
        wasLit = on;
    }
    EXPECT_EQ(lit, 5);
    EXPECT_DOUBLE_EQ(green.alpha(), 0);

    m.menu->timeAddedAnim();
    m.f.run(300);
    // The second blink starts 300 ms into the first. The two overlap on the same field, and
    // whichever state the first was in, the field must not stay lit.
    m.menu->timeAddedAnim();
    m.f.run(3000);
    EXPECT_DOUBLE_EQ(green.alpha(), 0);
}

TEST(PlayScreenTopMenu, TheBandHoldsTheButtonsMeterAndEvenlySpreadFields) {
    Menu m;
    PlayScreenTopMenu& t = *m.menu;
    EXPECT_DOUBLE_EQ(t.pauseButton()->x(), 10);
    // The outer buttons keep a margin of 10 on each side: 720 - 10 = 710.
    EXPECT_DOUBLE_EQ(t.retryButton()->x() + t.retryButton()->width(), 710);
    const plat::Rectangle meter = t.heatmeter()->getBounds(&t);
    EXPECT_NEAR(meter.x + meter.width / 2, 360, 0.5);
    // The meter stays in the upper 100 pixels, with half a pixel of tolerance, and the row of
    // fields starts below that line.
    EXPECT_LE(meter.bottom(), 100.5);
    // The four gaps between LEVEL, TIME, TOTAL SCORE, skip and COINS are equal.
    const plat::Rectangle time = t.timeField()->getBounds(&t);
    const plat::Rectangle skip = t.skipButton()->getBounds(&t);
    const plat::Rectangle level = t.levelNumberText()->getBounds(&t), coins = t.coinText()->getBounds(&t);
    const plat::Rectangle score = t.scoreText()->getBounds(&t);
    // The first gap is the measure for the other three. LEVEL starts at 10 and COINS ends at 710,
    // so the gap is whatever width the five fields leave, divided by four, and it shifts when a
    // text grows.
    const double gap = time.x - level.right();
    EXPECT_GT(gap, 0);
    EXPECT_NEAR(score.x - time.right(), gap, 1e-9);
    EXPECT_NEAR(skip.x - score.right(), gap, 1e-9);
    EXPECT_NEAR(coins.x - skip.right(), gap, 1e-9);
    EXPECT_DOUBLE_EQ(level.x, 10);
    EXPECT_DOUBLE_EQ(coins.right(), 710);
    EXPECT_GE(time.y, 100);
    // The green field lies exactly over TIME; the ice covers it with 3 pixels to spare.
    EXPECT_EQ(t.timeGreen()->getBounds(&t), time);
    const plat::Rectangle ice = t._freeze->getBounds(&t);
    EXPECT_EQ(ice, (plat::Rectangle{time.x - 3, time.y - 3, time.width + 6, time.height + 6}));
}

TEST(PlayScreenTopMenu, DisposedWithinThreeSecondsItsRetryNeverTurnsOn) {
    Menu m;
    // Taken before dispose, which empties the menu; the button can then still be asked for its
    // state.
    auto retry = m.menu->retryButton();
    m.menu->timeAddedAnim();
    m.menu->dispose();
    m.f.run(4000);
    EXPECT_FALSE(retry->enabled());
    EXPECT_EQ(m.menu->numChildren(), 0);
}
