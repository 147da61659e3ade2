// The heat meter: where the indicator and stars stand for a percentage of time left, which stars
// show, when a star is lost or pulses, and the highlight of time gained.
#include <gtest/gtest.h>

#include "screens/playscreen/view/HeatmeterVC.h"
#include "screens/playscreen/view/PlayScreenVC.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

struct Meter {
    PipeFixture f;
    std::shared_ptr<HeatmeterVC> meter = std::make_shared<HeatmeterVC>();
    int losses = 0;

    Meter() {
        f.root->addChild(meter);
        meter->addContent(*f.assets);
        meter->addEventListener(PlayScreenVC::STAR_LOSE, plat::ListenerKey::named(this, "lose"),
                                [this](plat::Event&) { ++losses; });
    }
    std::string stars() const {
        std::string s;
        for (int k = 0; k < 3; ++k) s += meter->isStarFull(k) ? 'F' : 'E';
        return s;
    }
    double placeOf(int per) const {
        const auto& bar = *meter->bar();
        return std::floor(bar.x() + (bar.width() - meter->indicator()->width()) * per / 100.0);
    }
};

}  // namespace

TEST(Heatmeter, TheStarsShownFollowThePercentageThroughTheMarks) {
    Meter m;
    m.meter->updateStarPos(14, 49, 79);
    struct Step {
        int per;
        std::string stars;
        int lossesSoFar;
    };
    // Down through every mark, then time added carries it back up: regained stars come back
    // at once, without a loss.
    const std::vector<Step> steps = {{100, "FFF", 0}, {80, "FFF", 0}, {79, "FFF", 0}, {78, "FFE", 1},
                                     {77, "FFE", 1},  {49, "FFE", 1}, {48, "FEE", 2}, {14, "FEE", 2},
                                     {13, "EEE", 3},  {1, "EEE", 3},  {60, "FFE", 3}, {95, "FFF", 3}};
    for (const Step& s : steps) {
        m.meter->updatePercentage(s.per);
        EXPECT_EQ(m.stars(), s.stars) << s.per;
        EXPECT_EQ(m.losses, s.lossesSoFar) << s.per;
        EXPECT_EQ(m.meter->prevPer(), s.per);
        m.f.run(1100);
    }
    EXPECT_EQ(m.f.assets->played("sounds/Star_lose.mp3"), 3u);
}

TEST(Heatmeter, TheIndicatorWalksToThePercentagesPlaceInOneSecond) {
    Meter m;
    const auto& bar = *m.meter->bar();
    const auto& ind = *m.meter->indicator();
    // Built at 100 %: flush with the bar's right end, the stars at 25, 50 and 75 %, unseen.
    EXPECT_DOUBLE_EQ(ind.x() + ind.width(), bar.x() + bar.width());
    EXPECT_DOUBLE_EQ(m.meter->star(1)->x(), bar.x() + bar.width() * 0.5);
    EXPECT_DOUBLE_EQ(m.meter->star(0)->alpha(), 0);
    m.meter->updateStarPos(14, 49, 79);
    m.f.run(300);
    EXPECT_DOUBLE_EQ(m.meter->star(2)->alpha(), 1);
    EXPECT_DOUBLE_EQ(m.meter->star(2)->x(), bar.x() + bar.width() * 0.79);

    m.meter->updatePercentage(50);
    EXPECT_EQ(m.meter->newIndicatorX, m.placeOf(50));
    m.f.run(500);
    EXPECT_GT(ind.x(), m.placeOf(50));
    m.f.run(520);
    EXPECT_DOUBLE_EQ(ind.x(), m.placeOf(50));
    // The shadow darkens the spent part right of the indicator.
    const auto& shadow = *m.meter->shadow();
    EXPECT_DOUBLE_EQ(shadow.width(), std::floor(bar.x() + bar.width() - ind.x() - 4 - 0.6 * ind.width()));
    EXPECT_DOUBLE_EQ(shadow.x() + shadow.width(), bar.x() + bar.width() - 5);

    // Nothing at 0 % or below: the indicator stays where the last positive percentage put it.
    m.meter->updatePercentage(0);
    m.meter->updatePercentage(-4);
    m.f.run(1100);
    EXPECT_EQ(m.meter->prevPer(), 50);
    EXPECT_DOUBLE_EQ(ind.x(), m.placeOf(50));
    EXPECT_EQ(m.stars(), "FFE");

    // Above 100 counts as 100; the gained span shows green until the indicator is over it.
    m.meter->updatePercentage(130);
    EXPECT_EQ(m.meter->newIndicatorX, m.placeOf(100));
    ASSERT_TRUE(m.meter->greenQuad());
    EXPECT_NEAR(m.meter->greenQuad()->width(), m.placeOf(100) - m.placeOf(50), 1e-9);
    EXPECT_EQ(m.meter->getChildIndex(m.meter->frame().get()), m.meter->numChildren() - 1);
    m.f.run(500);
    ASSERT_TRUE(m.meter->greenQuad());
    EXPECT_LT(m.meter->greenQuad()->width(), m.placeOf(100) - m.placeOf(50));
    m.f.run(600);
    EXPECT_FALSE(m.meter->greenQuad());
    EXPECT_EQ(m.meter->prevPer(), 100);
}

TEST(Heatmeter, TheFirstUpdateShowsNoHighlightAndAMarkReachedPulsesItsStar) {
    Meter m;
    m.meter->updateStarPos(14, 49, 79);
    m.meter->updatePercentage(98);
    EXPECT_FALSE(m.meter->greenQuad());
    EXPECT_FALSE(m.meter->isScaleEffectActive);
    m.f.run(1100);
    m.meter->updatePercentage(79);
    EXPECT_EQ(m.stars(), "FFF");
    EXPECT_TRUE(m.meter->isScaleEffectActive);
    m.f.run(200);
    EXPECT_GT(m.meter->star(2)->scaleX(), 1.05);
    m.f.run(3000);
    EXPECT_GT(m.meter->scaleUpDownCounter(), 6);  // the beats quicken: 0.3 s halves down to 0.05 s
    // Losing it stops the pulse; the star comes back to its size.
    m.meter->updatePercentage(78);
    EXPECT_FALSE(m.meter->isScaleEffectActive);
    m.f.run(400);
    EXPECT_DOUBLE_EQ(m.meter->star(2)->scaleX(), 1);
}

TEST(Heatmeter, LosingAnyStarStopsThePulseOfAnother) {
    Meter m;
    m.meter->updateStarPos(14, 49, 79);
    m.meter->updatePercentage(80);  // star 3 pulses
    ASSERT_TRUE(m.meter->isScaleEffectActive);
    m.f.run(1100);
    // A big drop loses star 2; star 3 only empties, but its pulse must end too.
    m.meter->updatePercentage(45);
    EXPECT_EQ(m.stars(), "FEE");
    EXPECT_EQ(m.losses, 1);
    EXPECT_FALSE(m.meter->isScaleEffectActive);
    m.f.run(400);
    EXPECT_DOUBLE_EQ(m.meter->star(2)->scaleX(), 1);
    m.f.run(2000);
    EXPECT_DOUBLE_EQ(m.meter->star(2)->scaleX(), 1);
    // The next window's star may pulse again, alone.
    m.meter->updatePercentage(16);
    EXPECT_TRUE(m.meter->isScaleEffectActive);
    m.f.run(200);
    EXPECT_GT(m.meter->star(0)->scaleX(), 1.05);
    EXPECT_DOUBLE_EQ(m.meter->star(2)->scaleX(), 1);
}

TEST(Heatmeter, ALostStarFliesOffOverEverythingAndIsGoneAfterThreeSeconds) {
    Meter m;
    m.meter->updateStarPos(14, 49, 79);
    m.meter->updatePercentage(79);
    m.f.run(1100);
    const int onStage = m.f.stage->numChildren();
    m.meter->updatePercentage(78);
    m.meter->updatePercentage(77);
    EXPECT_EQ(m.losses, 1);
    ASSERT_EQ(m.f.stage->numChildren(), onStage + 1);
    auto star = m.f.stage->getChildAt(onStage);
    const double startY = star->y();
    m.f.run(570);
    EXPECT_LT(star->y(), startY - 100);  // thrown up first
    m.f.run(1500);
    EXPECT_GT(star->y(), startY);  // then falls
    m.f.run(1000);
    EXPECT_EQ(m.f.stage->numChildren(), onStage);
    // Disposing the meter stops its own movements; nothing reaches it afterwards.
    m.meter->updatePercentage(60);
    m.meter->dispose();
    m.f.run(2000);
    EXPECT_TRUE(m.meter->isDisposed());
}
