#include <gtest/gtest.h>

#include <numbers>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

using namespace plat;

namespace {
struct HitTestTest : ::testing::Test {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(720, 1280);

    std::shared_ptr<Quad> quadAt(double x, double y, double w, double h,
                                 DisplayObjectContainer* parent = nullptr) {
        auto q = std::make_shared<Quad>(w, h);
        q->setPosition(x, y);
        (parent ? parent : stage.get())->addChild(q);
        return q;
    }
    DisplayObject* hit(double x, double y) { return stage->hitTest({x, y}); }
};
}  // namespace

TEST_F(HitTestTest, TopMostVisibleTouchableObjectWins) {
    auto below = quadAt(0, 0, 100, 100);
    auto above = quadAt(50, 50, 100, 100);
    EXPECT_EQ(hit(75, 75), above.get());
    EXPECT_EQ(hit(25, 25), below.get());
    stage->setChildIndex(below.get(), 1);
    EXPECT_EQ(hit(75, 75), below.get());
    EXPECT_EQ(hit(500, 500), stage.get());  // nothing there: the stage itself
}

TEST_F(HitTestTest, AlphaZeroIsHitButHiddenAndUntouchableAreNot) {
    auto below = quadAt(0, 0, 100, 100);
    auto area = quadAt(0, 0, 100, 100);
    area->setAlpha(0);  // an invisible touch area
    EXPECT_EQ(hit(10, 10), area.get());
    area->setVisible(false);
    EXPECT_EQ(hit(10, 10), below.get());
    area->setVisible(true);
    area->setTouchable(false);
    EXPECT_EQ(hit(10, 10), below.get());
}

TEST_F(HitTestTest, UntouchableContainerHidesItsChildren) {
    auto below = quadAt(0, 0, 100, 100);
    auto box = std::make_shared<Sprite>();
    stage->addChild(box);
    auto inner = quadAt(0, 0, 50, 50, box.get());
    EXPECT_EQ(hit(10, 10), inner.get());
    box->setTouchable(false);
    EXPECT_EQ(hit(10, 10), below.get());
}

TEST_F(HitTestTest, EmptyContainerOverEverythingIsNotHit) {
    auto below = quadAt(0, 0, 100, 100);
    auto overlay = std::make_shared<Sprite>();
    stage->addChild(overlay);
    overlay->addChild(std::make_shared<Sprite>());
    EXPECT_EQ(hit(10, 10), below.get());
}

TEST_F(HitTestTest, HitsGoThroughTransformedParents) {
    auto parent = std::make_shared<Sprite>();
    stage->addChild(parent);
    parent->setPosition(200, 200);
    parent->setScale(2);
    parent->setRotation(std::numbers::pi / 2);
    auto q = quadAt(0, 0, 10, 20, parent.get());
    // Local (x, y) lands at (200 - 2y, 200 + 2x).
    EXPECT_EQ(hit(200 - 2 * 15, 200 + 2 * 5), q.get());
    EXPECT_EQ(hit(200 + 5, 200 + 5), stage.get());
}

TEST_F(HitTestTest, ClipRectCutsHits) {
    auto box = std::make_shared<Sprite>();
    stage->addChild(box);
    box->setPosition(100, 100);
    auto q = quadAt(0, 0, 200, 200, box.get());
    box->setClipRect(Rectangle{0, 0, 50, 50});
    EXPECT_EQ(hit(120, 120), q.get());
    EXPECT_EQ(hit(180, 180), stage.get());
    Rectangle b = box->getBounds(stage.get());
    EXPECT_DOUBLE_EQ(b.width, 50);
    EXPECT_DOUBLE_EQ(b.height, 50);
}

TEST_F(HitTestTest, ObjectsScaledToNothingAreNotHit) {
    // A popup waiting to grow from scale 0 covers nothing, wherever its inverse lands.
    auto below = quadAt(0, 0, 100, 100);
    auto flat = quadAt(0, 0, 100, 100);
    flat->setScaleX(0);
    EXPECT_EQ(hit(50, 50), below.get());
    EXPECT_EQ(hit(300, 300), stage.get());
    flat->setScaleX(1);
    auto box = std::make_shared<Sprite>();
    stage->addChild(box);
    auto inner = quadAt(0, 0, 100, 100, box.get());
    box->setScale(0);
    EXPECT_EQ(hit(50, 50), flat.get());
    EXPECT_EQ(hit(300, 300), stage.get());
    box->setScale(1);
    EXPECT_EQ(hit(50, 50), inner.get());
}
