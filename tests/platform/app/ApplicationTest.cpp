#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/testing/Harness.h"

using namespace plat;
using plat::testing::Harness;

namespace {
void expectRect(const Rectangle& r, Rectangle e) {
    EXPECT_NEAR(r.x, e.x, 1e-9);
    EXPECT_NEAR(r.y, e.y, 1e-9);
    EXPECT_NEAR(r.width, e.width, 1e-9);
    EXPECT_NEAR(r.height, e.height, 1e-9);
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
}  // namespace

TEST(ApplicationTest, DesignHeightFollowsTheAspectAndTheViewportFitsByTheRule) {
    Harness tall(Harness::Options{360, 640, 720});
    ASSERT_TRUE(tall.ok());
    EXPECT_DOUBLE_EQ(tall.stage().stageWidth(), 720);
    EXPECT_DOUBLE_EQ(tall.stage().stageHeight(), 1280);  // 16/9 of 720
    expectRect(tall.app().viewport(), {0, 0, 360, 640});
    EXPECT_EQ(tall.app().nativeWidth(), 360);

    // A 720 x 960 design on that screen: cover it (cut the sides) or show it all (bands above
    // and below), centred either way.
    tall.stage().setStageSize(720, 960);
    tall.app().setScaleMode(ScaleMode::NoBorder);
    expectRect(tall.app().viewport(), {-60, 0, 480, 640});
    tall.app().setScaleMode(ScaleMode::ShowAll);
    expectRect(tall.app().viewport(), {0, 80, 360, 480});
    Point p = tall.app().nativeToStage({180, 80});
    EXPECT_DOUBLE_EQ(p.x, 360);
    EXPECT_DOUBLE_EQ(p.y, 0);

    Harness square(Harness::Options{480, 640, 720});
    EXPECT_DOUBLE_EQ(square.stage().stageHeight(), 960);  // a 3:4 screen keeps 960
}

TEST(ApplicationTest, NativeOverlayIsDrawnAboveTheStageInNativePixelsUntilRemoved) {
    Harness h(Harness::Options{360, 640, 720});
    auto q = std::make_shared<Quad>(720, 1280, 0xff0000);
    h.stage().addChild(q);
    auto backdrop = h.app().nativeOverlay().add(Texture::solid(4, 4, 0x0000ffff), Rectangle{0, 0, 360, 640});
    auto splash = h.app().nativeOverlay().add(Texture::solid(100, 50, 0x00ff00ff), 130, 295);
    h.step();
    auto f = h.frame();
    EXPECT_EQ(f.at(10, 10) >> 8, 0x0000ffu);    // stretched over the screen
    EXPECT_EQ(f.at(180, 320) >> 8, 0x00ff00u);  // own size, centred: 130..230 x 295..345
    EXPECT_EQ(f.at(235, 320) >> 8, 0x0000ffu);
    h.app().nativeOverlay().remove(splash, true);
    h.app().nativeOverlay().remove(backdrop, true);
    EXPECT_EQ(splash->texture(), nullptr);
    h.step();
    EXPECT_EQ(h.pixel(180, 320) >> 8, 0xff0000u);
}

TEST(ApplicationTest, FocusAndMinimisingTurnIntoDeactivateAndActivate) {
    Harness h;
    std::vector<std::string> seen;
    for (auto* type : {&Application::ACTIVATE, &Application::DEACTIVATE})
        h.app().addEventListener(*type, ListenerKey::named(&seen, *type),
                                 [&seen, type](Event&) { seen.push_back(*type); });
    h.touchBegin(10, 10);
    h.app().handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(h.app().touches().isTouching());  // a touch does not outlive the focus
    h.app().handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    h.app().handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    h.app().handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate"}));
    EXPECT_TRUE(h.app().isActive());
}

TEST(ApplicationTest, FrameAdvancesTheClockBeforeDrawingAndCapsStalls) {
    Harness h(Harness::Options{100, 100, 100});
    auto q = std::make_shared<Quad>(100, 100, 0xff0000);
    h.stage().addChild(q);
    Clock::main().callLater(10, [&] { q->setColor(0x00ff00); });
    h.step();
    EXPECT_EQ(h.pixel(50, 50) >> 8, 0x00ff00u);

    // On real time, a long stall moves the clock on by at most a second.
    AppOptions o;
    o.headless = true;
    o.width = o.height = 64;
    Application real;
    ASSERT_TRUE(real.init(o));
    double before = Clock::main().now();
    real.frame(60000);
    EXPECT_DOUBLE_EQ(Clock::main().now() - before, 1000);
    real.shutdown();
}

TEST(ApplicationTest, EnterFrameReachesListenersOnTheStageOnly) {
    Harness h;
    auto on = std::make_shared<Quad>(10, 10);
    auto off = std::make_shared<Quad>(10, 10);
    h.stage().addChild(on);
    int onCount = 0, offCount = 0;
    double passed = 0;
    on->on<EnterFrameEvent>(EnterFrameEvent::ENTER_FRAME, ListenerKey::named(&onCount, "f"),
                            [&](EnterFrameEvent& e) {
                                ++onCount;
                                passed = e.passedTime;
                            });
    off->on<EnterFrameEvent>(EnterFrameEvent::ENTER_FRAME, ListenerKey::named(&offCount, "f"),
                             [&](EnterFrameEvent&) { ++offCount; });
    h.step(3);
    EXPECT_EQ(onCount, 3);
    EXPECT_EQ(offCount, 0);
    EXPECT_NEAR(passed, 1.0 / 60, 1e-9);
}

TEST(ApplicationTest, EnterFrameGoesInTreeOrderWhateverOrderTheListenersCameIn) {
    Harness h;
    auto parent = std::make_shared<Sprite>();
    auto first = std::make_shared<Quad>(10, 10);
    auto second = std::make_shared<Quad>(10, 10);
    auto child = std::make_shared<Quad>(10, 10);
    h.stage().addChild(parent);
    parent->addChild(first);
    parent->addChild(second);
    h.stage().addChild(child);  // after the whole of parent
    std::string order;
    auto listen = [&](const std::shared_ptr<DisplayObject>& o, char name) {
        o->on<EnterFrameEvent>(EnterFrameEvent::ENTER_FRAME, ListenerKey::named(o.get(), "f"),
                               [&order, name](EnterFrameEvent&) { order += name; });
    };
    // Added last first.
    listen(child, 'c');
    listen(second, '2');
    listen(first, '1');
    listen(parent, 'p');
    h.step(1);
    EXPECT_EQ(order, "p12c");
    // Reordered, removed from the stage, no longer listening: the broadcast follows at once.
    parent->setChildIndex(second.get(), 0);
    parent->removeChild(first.get());
    child->removeEventListener(EnterFrameEvent::ENTER_FRAME, ListenerKey::named(child.get(), "f"));
    order.clear();
    h.step(1);
    EXPECT_EQ(order, "p2");
    EXPECT_EQ(EventDispatcher::listening(EnterFrameEvent::ENTER_FRAME).count(child.get()), 0u);
    EXPECT_EQ(EventDispatcher::listening(EnterFrameEvent::ENTER_FRAME).count(first.get()), 1u);
    first->removeListenersOf(first.get());
    EXPECT_EQ(EventDispatcher::listening(EnterFrameEvent::ENTER_FRAME).count(first.get()), 0u);
    const DisplayObject* gone = second.get();
    parent->removeChildren();
    second.reset();
    EXPECT_EQ(EventDispatcher::listening(EnterFrameEvent::ENTER_FRAME).count(const_cast<DisplayObject*>(gone)), 0u);
}

TEST(ApplicationTest, VersionKeepAwakeAndExit) {
    Harness h;
    EXPECT_EQ(Application::version(), QM_VERSION);
    EXPECT_FALSE(Application::version().empty());
    EXPECT_EQ(Application::current(), &h.app());
    h.app().setKeepAwake(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    h.app().setKeepAwake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    h.app().handleEvent(quit);
    EXPECT_TRUE(h.app().exitRequested());
}
