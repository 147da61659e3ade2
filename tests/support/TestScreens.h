#pragma once

// Screens, popups and a stage for tests of the application frame.

#include <memory>
#include <string>
#include <vector>

#include "corvex/analytics/AnalyticsManager.h"
#include "platform/core/Clock.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/framework/Context.h"
#include "platform/framework/Mediator.h"
#include "platform/tween/TweenEngine.h"
#include "screens/ScreenBase.h"

namespace qmtest {

// A display object of a fixed size (bounds from its origin).
using Box = plat::Quad;

// Where test screens note their hooks ("A.enter", "A.exit", "A.init").
inline std::vector<std::string>& hookLog() {
    static std::vector<std::string> log;
    return log;
}

// A screen that raises content-ready from its mediator while it is added (readyOnAdd) or
// when told, and takes itself off the display in didExitScene.
class TestScreen : public qm::ScreenBase {
  public:
    TestScreen(std::string name = "S", bool readyOnAdd = true, double w = 720, double h = 960)
        : name(std::move(name)), readyOnAdd(readyOnAdd) {
        addChild(std::make_shared<Box>(w, h));
    }
    void didEnterScene() override { hookLog().push_back(name + ".enter"); }
    void didExitScene() override {
        hookLog().push_back(name + ".exit");
        removeFromParent();
    }
    void ready() { dispatchEventWith(ON_CONTENT_READY); }

    std::string name;
    bool readyOnAdd;

  protected:
    void initialize() override { hookLog().push_back(name + ".init"); }
};

class TestScreenMed : public plat::MediatorOf<TestScreen> {
  public:
    static inline int alive = 0;
    void onRegister() override {
        ++alive;
        if (view().readyOnAdd) view().ready();
    }
    void onRemove() override { --alive; }
};

// A popup of a fixed size that takes itself off the display when closed.
class TestPopup : public qm::ScreenBase {
  public:
    TestPopup(std::string name, double w, double h) : name(std::move(name)) {
        addChild(std::make_shared<Box>(w, h));
    }
    void didEnterScene() override { hookLog().push_back(name + ".enter"); }
    void didExitScene() override {
        hookLog().push_back(name + ".exit");
        removeFromParent();
    }
    std::string name;
};

// A stage with a root the context watches, on a fresh clock and tween engine.
struct StageHarness {
    StageHarness(double w = 720, double h = 960) {
        plat::Clock::main().reset();
        plat::TweenEngine::main().killAll();
        hookLog().clear();
        stage = std::make_shared<plat::Stage>(w, h);
        root = stage->addChild(std::make_shared<plat::Sprite>());
    }
    ~StageHarness() {
        plat::TweenEngine::main().killAll();
        plat::Clock::main().reset();
    }
    // Moves the clock on in frames of at most 16 ms.
    void run(double ms) {
        while (ms > 0) {
            double step = ms < 16 ? ms : 16;
            plat::Clock::main().advance(step);
            ms -= step;
        }
    }
    std::shared_ptr<plat::Stage> stage;
    std::shared_ptr<plat::Sprite> root;
};

// Keeps every analytics event handed to the fan-out, as "category/action/value/param action".
class AnalyticsRecorder : public qm::IAnalyticsModel {
  public:
    static std::shared_ptr<AnalyticsRecorder> install() {
        auto r = std::make_shared<AnalyticsRecorder>();
        qm::AnalyticsManager::instance().registerModel("recorder", r);
        return r;
    }
    void logEvent(const qm::AnalyticLogDataVO& d) override {
        auto it = d.param.find("action");
        events.push_back(d.category + "/" + d.action + "/" + std::to_string(d.value) + "/" +
                         (it == d.param.end() ? "-" : it->second) + (d.label ? "/" + *d.label : ""));
    }
    void logScreen(const std::string&) override {}
    void logError(const std::string&) override {}
    void start() override {}
    std::vector<std::string> events;
};

}  // namespace qmtest
