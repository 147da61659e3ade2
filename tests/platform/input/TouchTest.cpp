#include <gtest/gtest.h>

#include <vector>

#include "platform/display/Quad.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/testing/Harness.h"

using namespace plat;
using plat::testing::Harness;

namespace {
struct Seen {
    TouchPhase phase;
    DisplayObject* target;
    Point local;     // in the listener's space
    Point movement;  // in the listener's space
    bool endedOver;
};

struct TouchTest : ::testing::Test {
    Harness h{Harness::Options{720, 1280, 720}};
    std::vector<Seen> seen;

    void listen(DisplayObject& on, const DisplayObject* space, const DisplayObject* over) {
        on.on<TouchEvent>(TouchEvent::TOUCH, ListenerKey::named(this, "touch"),
                          [this, space, over](TouchEvent& e) {
                              for (auto& t : e.touches())
                                  seen.push_back({t->phase(), t->target(), t->getLocation(space),
                                                  t->getMovement(space), e.endedOver(over)});
                          });
    }
};
}  // namespace

TEST_F(TouchTest, PhasesBubbleFromTheTargetWhichStaysFixed) {
    auto box = std::make_shared<Sprite>();
    box->setPosition(100, 100);
    box->setScale(2);
    h.stage().addChild(box);
    auto button = std::make_shared<Quad>(50, 50);
    box->addChild(button);
    listen(*box, box.get(), button.get());

    h.touchBegin(120, 140);
    h.touchMove(160, 140);
    h.touchMove(600, 900);  // far off the button: still its touch
    h.touchEnd(600, 900);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[3].phase, TouchPhase::Ended);
    for (auto& s : seen) EXPECT_EQ(s.target, button.get());
    EXPECT_DOUBLE_EQ(seen[0].local.x, 10);  // (120 - 100) / 2
    EXPECT_DOUBLE_EQ(seen[0].local.y, 20);
    EXPECT_DOUBLE_EQ(seen[1].movement.x, 20);  // 40 stage units in a space scaled by 2
    EXPECT_DOUBLE_EQ(seen[1].movement.y, 0);
    EXPECT_FALSE(seen[3].endedOver);  // released away from the button
}

TEST_F(TouchTest, TapEndingOverTheTargetCountsAndHoverIsIgnored) {
    auto button = std::make_shared<Quad>(100, 100);
    button->setAlpha(0);  // an invisible touch area still takes touches
    h.stage().addChild(button);
    listen(*button, button.get(), button.get());

    h.touchMove(50, 50);  // no press: hover, nothing happens
    EXPECT_TRUE(seen.empty());
    h.tap(50, 50);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].endedOver);

    // A release over something that covers the button is not over it.
    auto cover = std::make_shared<Quad>(100, 100);
    cover->setPosition(0, 60);
    seen.clear();
    h.touchBegin(50, 50);
    h.stage().addChild(cover);
    h.touchEnd(50, 70);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[1].endedOver);
}

TEST_F(TouchTest, TargetThatGoesAwayMidTouchIsLeftAlone) {
    auto box = std::make_shared<Sprite>();
    h.stage().addChild(box);
    auto button = std::make_shared<Quad>(100, 100);
    box->addChild(button);
    listen(*box, nullptr, button.get());
    h.touchBegin(10, 10);
    box->removeChild(button.get(), true);
    button.reset();  // destroyed
    h.touchMove(20, 20);
    h.touchEnd(20, 20);
    ASSERT_EQ(seen.size(), 1u);
    // The next touch starts afresh.
    h.touchBegin(10, 10);
    EXPECT_EQ(h.app().touches().activeTouch()->target(), &h.stage());
    h.touchEnd(10, 10);
}

TEST(KeyTest, EscapeAndAcBackArriveAsTheCancelableBackKey) {
    Harness h;
    std::vector<unsigned> codes;
    bool cancel = true;
    h.stage().on<KeyboardEvent>(KeyboardEvent::KEY_DOWN, ListenerKey::named(&codes, "keys"),
                                [&](KeyboardEvent& e) {
                                    codes.push_back(e.keyCode);
                                    EXPECT_TRUE(e.cancelable());
                                    if (cancel) e.preventDefault();
                                });
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_a}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        h.app().handleEvent(e);
    }
    EXPECT_EQ(codes, (std::vector<unsigned>{KeyboardEvent::BACK, KeyboardEvent::BACK, 'A'}));
    EXPECT_EQ(KeyboardEvent::BACK, 16777238u);
    EXPECT_FALSE(h.app().exitRequested());  // every Back was taken
    cancel = false;
    EXPECT_TRUE(h.pressKey(KeyboardEvent::BACK));
    EXPECT_TRUE(h.app().exitRequested());  // nobody took it: the application leaves
}

TEST(KeyTest, StoppingTheKeyKeepsItFromOtherListeners) {
    Harness h;
    int later = 0;
    h.stage().on<KeyboardEvent>(KeyboardEvent::KEY_DOWN, ListenerKey::named(&later, "first"),
                                [](KeyboardEvent& e) {
                                    e.preventDefault();
                                    e.stopImmediatePropagation();
                                });
    h.stage().on<KeyboardEvent>(KeyboardEvent::KEY_DOWN, ListenerKey::named(&later, "second"),
                                [&](KeyboardEvent&) { ++later; });
    EXPECT_FALSE(h.pressKey(KeyboardEvent::BACK));
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(h.app().exitRequested());
}
