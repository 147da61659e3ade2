#include "modules/screenmanager/view/ScreenManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GameConfig.h"
#include "platform/app/ResizeEvent.h"
#include "platform/core/Log.h"
#include "screens/transitions/ScreenTransition.h"
#include "support/TestScreens.h"

using namespace qm;
using namespace qmtest;

namespace {

const std::string INSTANT = ScreenTransition::INSTANT;
const std::string CROSS = ScreenTransition::CROSS_FADE;

struct ScreenManagerTest : ::testing::Test {
    void SetUp() override {
        GameConfig::resetForLaunch();
        TestScreenMed::alive = 0;
        context.setContextView(harness.root);
        context.mediatorMap().mapView<TestScreen, TestScreenMed>();
        manager.setDisplay(harness.root);
    }

    std::shared_ptr<TestScreen> screen(const std::string& name, bool readyOnAdd = true) {
        auto s = std::make_shared<TestScreen>(name, readyOnAdd);
        screens[name] = s;
        return s;
    }
    // Names of the screens on the base layer, bottom first.
    std::vector<std::string> onDisplay() const {
        std::vector<std::string> out;
        for (auto& c : manager.baseLayer()->children())
            if (auto* s = dynamic_cast<TestScreen*>(c.get())) out.push_back(s->name);
        return out;
    }
    std::vector<std::string> withMediator() {
        std::vector<std::string> out;
        for (auto& [name, s] : screens)
            if (context.mediatorMap().hasMediatorForView(*s)) out.push_back(name);
        return out;
    }
    std::vector<std::string> hooks() const {
        std::vector<std::string> out;
        for (auto& h : hookLog())
            if (h.find(".init") == std::string::npos) out.push_back(h);
        return out;
    }

    StageHarness harness;
    plat::Context context;
    ScreenManager manager;
    std::map<std::string, std::shared_ptr<TestScreen>> screens;
};

// One request sequence of the table below.
struct Step {
    enum Kind { Show, Ready, Run, Check } kind;
    std::string name;
    std::string transition;
    bool readyNow = true;
    double ms = 0;
    int count = 0;
    bool waiting = false;
};
Step show(std::string name, std::string transition, bool readyNow = true) {
    return {Step::Show, std::move(name), std::move(transition), readyNow};
}
Step ready(std::string name) {
    return {Step::Ready, std::move(name), ""};
}
Step run(double ms) {
    return {Step::Run, "", "", true, ms};
}
Step check(int count, bool waiting) {
    return {Step::Check, "", "", true, 0, count, waiting};
}

struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> display;  // screens left on the display
    std::vector<std::string> hooks;    // didEnterScene / didExitScene in order
};

const std::vector<Case> kCases = {
    {"instant, content ready at once", {show("A", INSTANT), check(0, false)}, {"A"}, {"A.enter"}},
    {"instant change from one screen to the next",
     {show("A", INSTANT), show("B", INSTANT), check(0, false)},
     {"B"},
     {"A.enter", "A.exit", "B.enter"}},
    {"cross fade runs for a second",
     {show("A", INSTANT), show("B", CROSS), check(1, false), run(990), check(1, false), run(30),
      check(0, false)},
     {"B"},
     {"A.enter", "A.exit", "B.enter"}},
    {"content ready later: the old screen stays until then",
     {show("A", INSTANT), show("B", CROSS, false), run(2000), check(0, false), ready("B"), run(1020)},
     {"B"},
     {"A.enter", "A.exit", "B.enter"}},
    {"a request during a transition waits and leaves from the screen brought in",
     {show("A", INSTANT), show("B", CROSS), run(500), show("C", CROSS), check(1, true), run(520),
      check(1, false), run(1000)},
     {"C"},
     {"A.enter", "A.exit", "B.enter", "B.exit", "C.enter"}},
    {"two requests during one transition: the replaced waiting screen leaves at once",
     {show("A", INSTANT), show("B", CROSS), run(300), show("C", CROSS), show("D", CROSS), check(1, true),
      run(720), run(1020)},
     {"D"},
     {"A.enter", "C.exit", "A.exit", "B.enter", "B.exit", "D.enter"}},
    {"two requests during one transition, both still building",
     {show("A", INSTANT), show("B", CROSS), run(300), show("C", CROSS, false), show("D", CROSS, false),
      run(720), check(0, false), ready("C"), ready("D"), check(1, false), run(1020)},
     {"D"},
     {"A.enter", "C.exit", "A.exit", "B.enter", "B.exit", "D.enter"}},
    {"a screen that becomes ready after the running transition ended",
     {show("A", INSTANT), show("B", CROSS), run(200), show("C", CROSS, false), run(1000), check(0, false),
      ready("C"), check(1, false), run(1020)},
     {"C"},
     {"A.enter", "A.exit", "B.enter", "B.exit", "C.enter"}},
    {"a screen replaced before it was ready, nothing running",
     {show("A", INSTANT), show("B", INSTANT, false), show("C", INSTANT)},
     {"C"},
     {"A.enter", "B.exit", "A.exit", "C.enter"}},
    {"an instant request during a cross fade comes in the moment the fade ends",
     {show("A", INSTANT), show("B", CROSS), run(400), show("C", INSTANT), check(1, true), run(620),
      check(0, false)},
     {"C"},
     {"A.enter", "A.exit", "B.enter", "B.exit", "C.enter"}},
    {"a late content-ready from a screen already shown starts nothing",
     {show("A", INSTANT), ready("A"), check(0, false)},
     {"A"},
     {"A.enter"}},
};

TEST_F(ScreenManagerTest, RequestSequences) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A fresh manager per case.
        harness.root->removeChildren();
        screens.clear();
        hookLog().clear();
        ScreenManager m;
        m.setDisplay(harness.root);
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case Step::Show:
                    m.show(screen(s.name, s.readyNow), 1, s.transition);
                    break;
                case Step::Ready:
                    screens[s.name]->ready();
                    break;
                case Step::Run:
                    harness.run(s.ms);
                    break;
                case Step::Check:
                    EXPECT_EQ(m.transitionCount(), s.count);
                    EXPECT_EQ(m.hasWaitingTransition(), s.waiting);
                    break;
            }
        }
        harness.run(16);  // frame end: mediators of screens that left go
        std::vector<std::string> display;
        for (auto& ch : m.baseLayer()->children())
            if (auto* ts = dynamic_cast<TestScreen*>(ch.get())) {
                display.push_back(ts->name);
                EXPECT_TRUE(ts->visible()) << ts->name;
                EXPECT_DOUBLE_EQ(ts->alpha(), 1) << ts->name;
            }
        EXPECT_EQ(display, c.display);
        EXPECT_EQ(hooks(), c.hooks);
        // Only what is on the display keeps a mediator.
        EXPECT_EQ(withMediator(), c.display);
        EXPECT_EQ(m.transitionCount(), 0);
        EXPECT_FALSE(m.hasWaitingTransition());
    }
}

TEST_F(ScreenManagerTest, NewScreenIsAddedHiddenWithItsParameterAndInitializedOnce) {
    auto a = screen("A", false);
    auto record = std::make_shared<int>(7);
    manager.show(a, 1, INSTANT, true, record);
    // Hidden, on top of the base layer, parameter in place, initialize run, mediator attached.
    EXPECT_FALSE(a->visible());
    EXPECT_EQ(a->parent(), manager.baseLayer().get());
    EXPECT_EQ(paramAs<int>(a->_paramObjectBase), record);
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"A.init"}));
    EXPECT_EQ(TestScreenMed::alive, 1);
    a->ready();
    EXPECT_TRUE(a->visible());
    EXPECT_EQ(manager.currentScreen(), a);
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"A.init", "A.enter"}));
}

TEST_F(ScreenManagerTest, CacheDoesNotKeepOldScreensAlive) {
    std::weak_ptr<TestScreen> first;
    {
        auto a = std::make_shared<TestScreen>("A");
        first = a;
        manager.show(a, 1, INSTANT);
    }
    for (const char* n : {"B", "C", "D"}) manager.show(std::make_shared<TestScreen>(n), 1, CROSS);
    harness.run(5000);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(manager.cachedScreenCount(), 1u);
    EXPECT_EQ(TestScreenMed::alive, 1);
}

TEST_F(ScreenManagerTest, NullScreenIsReportedAndChangesNothing) {
    plat::Log::Capture log;
    manager.show(screen("A"), 1, INSTANT);
    manager.show(nullptr);
    EXPECT_TRUE(log.contains("ScreenManager.show() :: screen parameter cannot be null"));
    EXPECT_EQ(onDisplay(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(manager.currentScreen(), screens["A"]);
}

TEST_F(ScreenManagerTest, StageResizeRefitsTheViewportAndTellsTheCurrentScreen) {
    manager.show(screen("A"), 1, INSTANT);
    plat::Log::Capture log;
    plat::ResizeEvent resize(1440, 2560);
    harness.stage->dispatchEvent(resize);
    EXPECT_EQ(ScreenManager::viewport(), (plat::Rectangle{0, 320, 1440, 1920}));
    EXPECT_TRUE(log.contains("Resize 1440 2560"));
}

TEST_F(ScreenManagerTest, LayersInOrderAndViewportShowsTheWholeDesign) {
    ASSERT_EQ(manager.root()->numChildren(), 4);
    EXPECT_EQ(manager.root()->getChildAt(0), manager.baseLayer());
    EXPECT_EQ(manager.root()->getChildAt(1), manager.windowLayer());
    EXPECT_EQ(manager.root()->getChildAt(2), manager.getParticleLayer());
    EXPECT_EQ(manager.root()->getChildAt(3), manager.loadingLayer());
    EXPECT_FALSE(manager.windowLayer()->visible());

    // 720 x 960 into screens of other shapes: nothing cut off, bars on the long sides, centred.
    struct Case {
        int width, height;
        plat::Rectangle viewport;
    };
    for (const Case& c : {Case{1080, 1920, {0, 240, 1080, 1440}}, Case{1200, 700, {337.5, 0, 525, 700}},
                          Case{1440, 1920, {0, 0, 1440, 1920}}}) {
        manager.resizeViewport(c.width, c.height);
        EXPECT_EQ(ScreenManager::viewport(), c.viewport) << c.width << "x" << c.height;
    }
}

// Popups.

struct PopupTest : ScreenManagerTest {
    std::shared_ptr<TestPopup> popup(const std::string& name, double w = 400, double h = 300) {
        return std::make_shared<TestPopup>(name, w, h);
    }
};

TEST_F(PopupTest, StackHidesTheOneBelowAndTheBlockerFollowsTheStack) {
    auto p1 = popup("P1");
    auto p2 = popup("P2");
    manager.closePopUp();  // nothing open: nothing changes
    EXPECT_FALSE(manager.windowLayer()->visible());
    EXPECT_EQ(manager.blocker(), nullptr);

    manager.showPopup(p1);
    ASSERT_NE(manager.blocker(), nullptr);
    EXPECT_EQ(manager.windowLayer()->getChildAt(0), manager.blocker());
    EXPECT_DOUBLE_EQ(manager.blocker()->alpha(), 0.6);
    EXPECT_TRUE(manager.blocker()->touchable());
    EXPECT_DOUBLE_EQ(manager.blocker()->width(), 720);
    EXPECT_DOUBLE_EQ(manager.blocker()->height(), 960);
    EXPECT_TRUE(manager.windowLayer()->visible());

    manager.showPopup(p2);
    EXPECT_FALSE(p1->visible());
    EXPECT_TRUE(p2->visible());
    EXPECT_EQ(manager.windowLayer()->getChildAt(-1), p2);
    // A touch anywhere outside the top popup lands on the blocker, never behind it.
    EXPECT_EQ(harness.stage->hitTest({5, 5}), manager.blocker().get());

    manager.closePopUp();
    EXPECT_TRUE(p1->visible());
    EXPECT_EQ(p2->parent(), nullptr);
    EXPECT_TRUE(manager.windowLayer()->visible());
    manager.closePopUp();
    EXPECT_FALSE(manager.windowLayer()->visible());
    EXPECT_EQ(manager.popupCount(), 0u);
    // The popup's entry runs at once (instant), its exit on close.
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"P1.enter", "P2.enter", "P2.exit", "P1.exit"}));

    // The blocker is made once and kept.
    auto blocker = manager.blocker();
    manager.showPopup(popup("P3"));
    EXPECT_EQ(manager.blocker(), blocker);
}

TEST_F(PopupTest, CloseAllAndClearWindowsPopEverythingTopFirst) {
    manager.showPopup(popup("P1"));
    manager.showPopup(popup("P2"));
    manager.showPopup(popup("P3"), true);
    EXPECT_EQ(manager.popupCount(), 1u);
    manager.showPopup(popup("P4"));
    manager.closePopUp(true);
    EXPECT_EQ(manager.popupCount(), 0u);
    EXPECT_FALSE(manager.windowLayer()->visible());
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"P1.enter", "P2.enter", "P2.exit", "P1.exit", "P3.enter",
                                                   "P4.enter", "P4.exit", "P3.exit"}));
}

TEST_F(PopupTest, ScalingRuleAndCentring) {
    struct Size {
        double w, h;            // the popup
        double shownW, shownH;  // as shown on a 720 x 960 design
    };
    const Size table[] = {
        {400, 300, 570, 427.5},  // 320 and 660 short: fitted into 570 x 810
        {630, 400, 630, 400},    // 90 short in width: kept
        {570, 300, 570, 300},    // exactly 150 short: kept
        {400, 850, 400, 850},    // more than 150 short in width only: kept
        {300, 600, 405, 810},    // fitted by its height
        {700, 900, 700, 900},    // within the design, less than 150 short: kept
        {800, 1000, 680, 850},   // larger than the design: shrunk into it, 20 from its edges
        {630, 1200, 483, 920},   // taller than the design: fitted by its height
    };
    for (const Size& s : table) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        auto p = popup("P", s.w, s.h);
        manager.showPopup(p);
        EXPECT_NEAR(p->width(), s.shownW, 1e-9);
        EXPECT_NEAR(p->height(), s.shownH, 1e-9);
        EXPECT_DOUBLE_EQ(p->pivotX(), s.w / 2);
        EXPECT_DOUBLE_EQ(p->pivotY(), s.h / 2);
        // Centred on the design area.
        plat::Rectangle b = p->getBounds(harness.stage.get());
        EXPECT_NEAR(b.x + b.width / 2, 360, 1e-9);
        EXPECT_NEAR(b.y + b.height / 2, 480, 1e-9);
        manager.closePopUp();
    }
}

TEST_F(PopupTest, PopupsLeaveTheScreenTransitionStateAlone) {
    manager.show(screen("A"), 1, INSTANT);
    manager.show(screen("B"), 1, CROSS);
    manager.show(screen("C"), 1, CROSS);
    ASSERT_EQ(manager.transitionCount(), 1);
    ASSERT_TRUE(manager.hasWaitingTransition());
    for (int i = 0; i < 3; ++i) manager.showPopup(popup("P" + std::to_string(i)));
    manager.closePopUp();
    manager.closePopUp(true);
    EXPECT_EQ(manager.transitionCount(), 1);
    EXPECT_TRUE(manager.hasWaitingTransition());
    // The waiting screen still comes in only once the running transition has ended.
    harness.run(500);
    EXPECT_FALSE(screens["C"]->visible());
    harness.run(520);
    EXPECT_TRUE(screens["C"]->visible());
    EXPECT_EQ(manager.transitionCount(), 1);
    harness.run(1020);
    EXPECT_EQ(onDisplay(), (std::vector<std::string>{"C"}));
}

}  // namespace
