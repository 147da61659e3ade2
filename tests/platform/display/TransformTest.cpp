#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/core/Clock.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/tween/TweenEngine.h"

using namespace plat;

namespace {
constexpr double pi = std::numbers::pi;

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}
}  // namespace

TEST(RotationTest, SetValuesAreKeptWithinPlusMinusPi) {
    struct Case {
        double set, expected;
    } cases[] = {
        {0, 0},
        {pi / 2, pi / 2},
        {3 * pi / 2, -pi / 2},
        {-3 * pi / 2, pi / 2},
        {2 * pi, 0},
        {5 * pi / 2, pi / 2},
        {7, 7 - 2 * pi},
        {-7, -7 + 2 * pi},
        {10, 10 - 4 * pi},
        {-pi / 4, -pi / 4},
    };
    auto q = std::make_shared<Quad>(10, 10);
    for (const Case& c : cases) {
        q->setRotation(c.set);
        EXPECT_NEAR(q->rotation(), c.expected, 1e-12) << "set " << c.set;
        EXPECT_LE(std::abs(q->rotation()), pi + 1e-12);
    }
}

TEST(RotationTest, TweenedRotationReadsBackNormalised) {
    Clock::main().reset();
    TweenEngine::main().killAll();
    auto q = std::make_shared<Quad>(10, 10);
    TweenVars v;
    v.set("rotation", 3 * pi / 2);  // a quarter turn past half
    v.ease = [](double t) { return t; };
    TweenEngine::main().to(q.get(), 1, v);
    Clock::main().advance(1000);
    EXPECT_NEAR(q->rotation(), -pi / 2, 1e-9);
    TweenEngine::main().killAll();
}

TEST(TransformTest, ChildBoundsFollowRotatedAndScaledParents) {
    auto root = std::make_shared<Sprite>();
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Quad>(10, 20);
    root->addChild(parent);
    parent->addChild(child);
    parent->setPosition(100, 50);
    parent->setScale(2);
    parent->setRotation(pi / 2);  // clockwise: local +x points down
    child->setPosition(5, 0);

    // Child corners (5,0)-(15,20) scaled by 2 then turned a quarter: x' = -2y, y' = 2x.
    expectRect(child->getBounds(root.get()), 100 - 40, 50 + 10, 40, 20);
    expectRect(child->getBounds(nullptr), 60, 60, 40, 20);
    expectRect(parent->getBounds(root.get()), 60, 60, 40, 20);

    Point g = child->localToGlobal({10, 20});
    EXPECT_NEAR(g.x, 100 - 40, 1e-9);
    EXPECT_NEAR(g.y, 50 + 30, 1e-9);
    Point back = child->globalToLocal(g);
    EXPECT_NEAR(back.x, 10, 1e-9);
    EXPECT_NEAR(back.y, 20, 1e-9);

    // Into a sibling's space: a scaled, offset sibling sees the same rectangle through its inverse.
    auto sibling = std::make_shared<Sprite>();
    root->addChild(sibling);
    sibling->setPosition(60, 60);
    sibling->setScale(0.5);
    expectRect(child->getBounds(sibling.get()), 0, 0, 80, 40);
}

TEST(TransformTest, PivotIsTheRotationCentre) {
    auto q = std::make_shared<Quad>(40, 20);
    q->alignPivotCenter();
    q->setPosition(100, 100);
    q->setRotation(pi / 2);
    expectRect(q->getBounds(nullptr), 90, 80, 20, 40);
}

TEST(TransformTest, EmptyContainersAddNothingToBounds) {
    auto root = std::make_shared<Sprite>();
    auto empty = std::make_shared<Sprite>();
    empty->setPosition(300, 400);
    auto q = std::make_shared<Quad>(10, 10);
    q->setPosition(20, 30);
    root->addChild(empty);
    root->addChild(q);
    expectRect(empty->getBounds(root.get()), 300, 400, 0, 0);
    expectRect(root->getBounds(root.get()), 20, 30, 10, 10);

    auto nested = std::make_shared<Sprite>();
    nested->addChild(std::make_shared<Sprite>());
    nested->setPosition(-50, -50);
    root->addChild(nested);
    expectRect(root->getBounds(root.get()), 20, 30, 10, 10);
}

TEST(TransformTest, SettingSizeRescalesAndKeepsMirroring) {
    auto parent = std::make_shared<Sprite>();
    auto q = std::make_shared<Quad>(50, 20);
    parent->addChild(q);
    q->setScaleX(-1);  // mirrored
    q->setWidth(100);
    EXPECT_DOUBLE_EQ(q->scaleX(), -2);
    EXPECT_DOUBLE_EQ(q->width(), 100);
    q->setHeight(10);
    EXPECT_DOUBLE_EQ(q->scaleY(), 0.5);
    // A quad resized itself keeps its scale.
    q->setSize(25, 40);
    EXPECT_DOUBLE_EQ(q->width(), 50);
    EXPECT_DOUBLE_EQ(q->height(), 20);
}
