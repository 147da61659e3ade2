#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "platform/framework/Command.h"
#include "platform/framework/Context.h"
#include "platform/framework/Mediator.h"

using namespace plat;

namespace {

std::vector<std::string> g_log;

struct CountEvent : Event {
    CountEvent(std::string t, int n) : Event(std::move(t)), n(n) {}
    int n;
};

struct CounterModel {
    explicit CounterModel(Context& c) : context(&c) {}
    Context* context;
    int total = 0;
};

struct AddCMD : CommandOf<CountEvent> {
    void execute() override {
        inject<CounterModel>().total += event().n;
        g_log.push_back("command");
    }
};

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string hello() = 0;
};
struct Greeter : IGreeter {
    std::string hello() override { return "hi"; }
};

struct FrameworkTest : ::testing::Test {
    void SetUp() override {
        Clock::main().reset();
        g_log.clear();
    }
    Context context;
};

TEST_F(FrameworkTest, CommandsMappedFirstRunBeforeLaterListenersWithTheirEventClass) {
    context.commandMap().mapEvent<AddCMD>("add");
    context.eventDispatcher().addEventListener("add", ListenerKey::named(this, "l"),
                                               [](Event&) { g_log.push_back("listener"); });
    CountEvent e("add", 5);
    context.dispatch(e);
    context.dispatch(e);
    EXPECT_EQ(g_log, (std::vector<std::string>{"command", "listener", "command", "listener"}));
    EXPECT_EQ(context.injector().get<CounterModel>().total, 10);
    EXPECT_EQ(context.injector().get<CounterModel>().context, &context);
    // A plain event of the same type does not reach a command that needs a CountEvent.
    Event plain("add");
    context.dispatch(plain);
    EXPECT_EQ(context.injector().get<CounterModel>().total, 10);
}

TEST_F(FrameworkTest, OneShotCommandRunsOnceAndUnmapStops) {
    context.commandMap().mapEvent<AddCMD>("once", true);
    CountEvent e("once", 1);
    context.dispatch(e);
    context.dispatch(e);
    EXPECT_EQ(context.injector().get<CounterModel>().total, 1);
    context.commandMap().mapEvent<AddCMD>("add");
    EXPECT_TRUE(context.commandMap().hasEventCommand<AddCMD>("add"));
    context.commandMap().unmapEvent<AddCMD>("add");
    EXPECT_FALSE(context.commandMap().hasEventCommand<AddCMD>("add"));
}

TEST_F(FrameworkTest, InjectorMapsInterfacesToOneSingleton) {
    context.injector().mapSingletonOf<IGreeter, Greeter>();
    EXPECT_EQ(context.injector().get<IGreeter>().hello(), "hi");
    EXPECT_EQ(&context.injector().get<IGreeter>(),
              static_cast<IGreeter*>(&context.injector().get<Greeter>()));
}

struct PanelView : Sprite {};
struct OtherView : Sprite {};

struct PanelMed : MediatorOf<PanelView> {
    static inline int alive = 0;
    void onRegister() override {
        ++alive;
        g_log.push_back("register");
        // Content is built while the view is being added.
        view().addChild(std::make_shared<Sprite>());
        addViewListener("clicked", &PanelMed::onClicked);
    }
    void onRemove() override {
        --alive;
        g_log.push_back("remove");
    }
    void onClicked(Event&) { g_log.push_back("clicked"); }
};

struct MediatorTest : FrameworkTest {
    void SetUp() override {
        FrameworkTest::SetUp();
        stage = std::make_shared<Stage>(720, 1280);
        root = stage->addChild(std::make_shared<Sprite>());
        context.setContextView(root);
        context.mediatorMap().mapView<PanelView, PanelMed>();
    }
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Sprite> root;
};

TEST_F(MediatorTest, AttachesInsideAddAndLeavesAtFrameEnd) {
    auto panel = std::make_shared<PanelView>();
    root->addChild(panel);
    // Registered synchronously: the content exists right after addChild.
    EXPECT_EQ(panel->numChildren(), 1);
    EXPECT_EQ(PanelMed::alive, 1);
    root->addChild(std::make_shared<OtherView>());  // unmapped class: no mediator
    EXPECT_EQ(context.mediatorMap().mediatorCount(), 1u);

    root->removeChild(panel.get());
    // Until the frame ends the mediator still hears its view.
    panel->dispatchEventWith("clicked");
    EXPECT_EQ(PanelMed::alive, 1);
    Clock::main().advance(16);
    EXPECT_EQ(PanelMed::alive, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"register", "clicked", "remove"}));
    panel->dispatchEventWith("clicked");
    EXPECT_EQ(g_log.size(), 3u);
}

TEST_F(MediatorTest, AddedAndRemovedInOneFrameDoesNotLeakAndReaddKeepsIt) {
    auto a = std::make_shared<PanelView>();
    root->addChild(a);
    root->removeChild(a.get());
    auto b = std::make_shared<PanelView>();
    root->addChild(b);
    root->removeChild(b.get());
    root->addChild(b);  // back within the frame
    Clock::main().advance(16);
    EXPECT_EQ(PanelMed::alive, 1);
    EXPECT_FALSE(context.mediatorMap().hasMediatorForView(*a));
    EXPECT_TRUE(context.mediatorMap().hasMediatorForView(*b));
    // Nested views get their mediators too, the whole subtree at once.
    auto holder = std::make_shared<Sprite>();
    holder->addChild(std::make_shared<PanelView>());
    root->addChild(holder);
    EXPECT_EQ(PanelMed::alive, 2);
    root->removeChildren();
    Clock::main().advance(16);
    EXPECT_EQ(PanelMed::alive, 0);
}

}  // namespace

namespace {

TEST_F(FrameworkTest, ContextViewAddedLaterStartsMediatingThen) {
    auto stage = std::make_shared<Stage>(720, 1280);
    auto root = std::make_shared<Sprite>();
    context.setContextView(root);  // not on the stage yet
    context.mediatorMap().mapView<PanelView, PanelMed>();
    auto early = root->addChild(std::make_shared<PanelView>());
    EXPECT_EQ(PanelMed::alive, 0);
    stage->addChild(root);
    EXPECT_TRUE(context.mediatorMap().hasMediatorForView(*early));
    root->removeChildren();
    Clock::main().advance(16);
    EXPECT_EQ(PanelMed::alive, 0);
}

}  // namespace

namespace {

// A clock reset between a removal and the frame's end drops the queued clean-up; the next
// removal must queue a new one rather than wait for it for ever.
TEST_F(MediatorTest, ARemovalAfterTheClockDroppedTheCleanUpStillCleansUp) {
    auto a = root->addChild(std::make_shared<PanelView>());
    auto b = root->addChild(std::make_shared<PanelView>());
    root->removeChild(a.get());
    Clock::main().reset();
    root->removeChild(b.get());
    Clock::main().advance(16);
    EXPECT_FALSE(context.mediatorMap().hasMediatorForView(*b));
    EXPECT_FALSE(context.mediatorMap().hasMediatorForView(*a));
}

}  // namespace

namespace {

struct BusPanel : Sprite {};
struct BusPanelMed : MediatorOf<BusPanel> {
    void onRegister() override { addContextListener("news", &BusPanelMed::onNews); }
    void onNews(Event&) { g_log.push_back("news"); }
};

// A view taken off and disposed keeps its mediator until the frame ends; the bus must no
// longer reach it through that mediator meanwhile.
TEST_F(MediatorTest, ABusListenerIsNotCalledOnceItsViewIsDisposed) {
    context.mediatorMap().mapView<BusPanel, BusPanelMed>();
    auto kept = root->addChild(std::make_shared<BusPanel>());
    auto gone = root->addChild(std::make_shared<BusPanel>());
    Event news("news");
    context.dispatch(news);
    EXPECT_EQ(g_log, (std::vector<std::string>{"news", "news"}));
    g_log.clear();

    gone->removeFromParent(true);
    ASSERT_TRUE(context.mediatorMap().hasMediatorForView(*gone));
    context.dispatch(news);
    EXPECT_EQ(g_log, (std::vector<std::string>{"news"}));

    // Only taken off, not disposed: it still hears the bus until the frame ends.
    g_log.clear();
    kept->removeFromParent();
    context.dispatch(news);
    EXPECT_EQ(g_log, (std::vector<std::string>{"news"}));
    Clock::main().advance(16);
    context.dispatch(news);
    EXPECT_EQ(g_log.size(), 1u);
}

}  // namespace
