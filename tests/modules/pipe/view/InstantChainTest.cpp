// The world map fills the part of its path reached on earlier visits at once: each piece's
// instant report makes the map fill the next piece from inside the report's handling. The
// whole run must finish inside the first call without the stack growing with the path.
#include <gtest/gtest.h>

#include "modules/pipe/view/PipeDoubleStraightVC.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/pipe/view/PipeStraightVC.h"
#include "modules/pipe/view/PipeViewEvent.h"
#include "modules/pipe/view/PipeWorldUnlockVC.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

TEST(InstantChain, HundredsOfInstantFillsRunInsideTheFirstCallWithAFlatStack) {
    PipeFixture f;
    GameConfig::pipeAnimFPS = 16;
    struct Step {
        std::shared_ptr<PipeBaseVC> view;
        int side;
    };
    std::vector<Step> path;
    auto doubled = std::make_shared<PipeDoubleStraightVC>();
    for (int i = 0; i < 1500; ++i) {
        std::shared_ptr<PipeBaseVC> v;
        int side = Directions::UP;
        if (i % 50 == 10) {
            auto level = std::make_shared<PipeLevelVC>();
            level->addLevelInfo(0, i);
            v = level;
            side = Directions::LEFT;
        } else if (i % 50 == 20) {
            v = std::make_shared<PipeWorldUnlockVC>();
        } else if (i == 30 || i == 31) {
            v = doubled;  // a double piece stands twice on the path, once per channel
            side = i == 30 ? Directions::LEFT : Directions::UP;
        } else {
            v = std::make_shared<PipeStraightVC>();
        }
        v->isLevelSelectScreen = true;
        f.board->addChild(v);
        path.push_back({v, side});
    }

    // Like the map: listen on the piece about to be filled, move on to the next position, fill;
    // on its report stop listening on it and go on.
    std::size_t next = 0;
    int depth = 0, deepest = 0;
    std::vector<std::size_t> reported;
    const plat::ListenerKey mapKey = plat::ListenerKey::named(&path, "map");
    std::function<void()> fillNext;
    PipeBaseVC* current = nullptr;
    auto onFilled = [&](plat::Event&) {
        ++depth;
        deepest = std::max(deepest, depth);
        reported.push_back(next - 1);
        current->removeEventListener(PipeBaseVC::PIPE_FILLED, mapKey);
        fillNext();
        --depth;
    };
    fillNext = [&] {
        if (next >= path.size()) return;
        Step& s = path[next++];
        current = s.view.get();
        current->addEventListener(PipeBaseVC::PIPE_FILLED, mapKey, onFilled);
        s.view->playForward(s.side, true);
    };
    fillNext();
    ASSERT_EQ(reported.size(), path.size());
    for (std::size_t i = 0; i < reported.size(); ++i) ASSERT_EQ(reported[i], i);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(doubled->filledDirections, (FilledFlags{true, true, true, true}));
}

TEST(InstantChain, ARequestMadeInsideAnotherReportIsStillAnsweredInOrderBeforeTheOuterCallReturns) {
    PipeFixture f;
    auto a = f.loose<PipeStraightVC>();
    auto b = f.loose<PipeStraightVC>();
    std::vector<std::string> order;
    ViewEvents ea(*a), eb(*b);
    a->addEventListener(PipeBaseVC::PIPE_FILLED, plat::ListenerKey::named(&order, "a"), [&](plat::Event&) {
        order.push_back("a filled");
        b->playForward(Directions::UP, true);
        order.push_back("b asked");
        // The nested request is held: its piece already refuses a second fill.
        b->playForward(Directions::DOWN, true);
    });
    b->addEventListener(PipeBaseVC::PIPE_FILLED, plat::ListenerKey::named(&order, "b"),
                        [&](plat::Event&) { order.push_back("b filled"); });
    a->playForward(Directions::UP, true);
    order.push_back("returned");
    EXPECT_EQ(order, (std::vector<std::string>{"a filled", "b asked", "b filled", "returned"}));
    EXPECT_EQ(eb.lines(), (std::vector<std::string>{"filled 2", "started"}));
    EXPECT_EQ(ea.lines(), (std::vector<std::string>{"filled 2", "started"}));
}
