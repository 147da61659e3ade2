#include <gtest/gtest.h>

#include "modules/pipe/view/PipeDesignMed.h"
#include "modules/pipe/view/PipeDoubleStraightVC.h"
#include "modules/pipe/view/PipeLVC.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/pipe/view/PipeStraightVC.h"
#include "modules/pipe/view/PipeTCrossVC.h"
#include "modules/pipe/view/PipeWorldUnlockVC.h"
#include "screens/leveldesign/controller/events/LevelDesignEvent.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {
constexpr int U = Directions::UP;
constexpr double FILL_MS = 750;

struct PipeDesignMedTest : ::testing::Test {
    PipeFixture f{PipeModes::EDITOR};
    void SetUp() override { GameConfig::isEditorMode = true; }
    PipeDesignMed* med(PipeBaseVC& v) {
        return dynamic_cast<PipeDesignMed*>(f.context.mediatorMap().retrieveMediator(v));
    }
    std::vector<PipeBaseVC*> drags;
    void listenDrags() {
        f.context.eventDispatcher().on<LevelDesignEvent>(
            LevelDesignEvent::PIPE_LONG_CLICKED, plat::ListenerKey::named(this, "d"),
            [this](LevelDesignEvent& e) {
                drags.push_back(std::any_cast<std::shared_ptr<PipeBaseVC>>(e.param()).get());
            });
    }
    // Press on the piece's centre, move by (dx, dy) in steps, release.
    void drag(const PipeBaseVC& v, double dx, double dy) {
        plat::Point at = v.localToGlobal({0, 0});
        f.touch->begin(at.x, at.y);
        for (int i = 1; i <= 4; ++i) f.touch->move(at.x + dx * i / 4, at.y + dy * i / 4);
        f.touch->end(at.x + dx, at.y + dy);
    }
};
}  // namespace

TEST_F(PipeDesignMedTest, ShortMovesTurnThePieceAndLongerOnesStartADragOnce) {
    listenDrags();
    auto t = f.place<PipeTCrossVC>(2, 2);
    t->isDragActive = true;
    drag(*t, 10.9, 0);  // cut to 10: a tap
    EXPECT_EQ(t->currentRotation(), 1u);
    EXPECT_TRUE(drags.empty());
    f.run(300);
    drag(*t, 11, 0);
    EXPECT_EQ(drags, (std::vector<PipeBaseVC*>{t.get()}));
    EXPECT_EQ(t->currentRotation(), 1u);

    // The catalogue's pieces may not be dragged; with turning off they do nothing at all.
    auto fixed = f.place<PipeTCrossVC>(4, 2);
    fixed->allowToRotate = false;
    drag(*fixed, 40, 40);
    EXPECT_EQ(drags.size(), 1u);
    EXPECT_EQ(fixed->currentRotation(), 0u);
}

TEST_F(PipeDesignMedTest, DragCallbacksSetByTheEditorTakeOverFromTheNextMove) {
    auto t = f.place<PipeTCrossVC>(2, 2);
    t->isDragActive = true;
    int moves = 0, ends = 0;
    f.context.eventDispatcher().on<LevelDesignEvent>(
        LevelDesignEvent::PIPE_LONG_CLICKED, plat::ListenerKey::named(this, "d"), [&](LevelDesignEvent&) {
            t->pipeTouchMoveFunction = [&](plat::Touch&) { ++moves; };
            t->pipeTouchEndFunction = [&] {
                ++ends;
                t->pipeTouchMoveFunction = nullptr;
                t->pipeTouchEndFunction = nullptr;
            };
        });
    drag(*t, 40, 0);  // 10 px a move: the second move starts the drag
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(t->pipeTouchEndFunction);
    EXPECT_EQ(t->currentRotation(), 0u);
}

TEST_F(PipeDesignMedTest, LockIconTogglesTheLockAndTheSameTapTurnsThePieceOutsideInputMode) {
    auto t = f.place<PipeTCrossVC>(2, 2);
    const auto& icon = t->lockImage();
    EXPECT_TRUE(icon->visible());
    EXPECT_DOUBLE_EQ(icon->alpha(), 0.2);
    EXPECT_DOUBLE_EQ(icon->scaleX(), 0.3);
    plat::Point at = icon->localToGlobal({icon->pivotX(), icon->pivotY()});
    f.tap(at.x, at.y);
    EXPECT_TRUE(t->isLocked);
    EXPECT_DOUBLE_EQ(icon->alpha(), 1);
    EXPECT_EQ(t->currentRotation(), 1u);

    PipeEvent lockAll(PipeEvent::LOCK_ALL_PIPES, -1, -1, -1);
    f.dispatch(lockAll);
    f.tap(at.x, at.y);
    EXPECT_FALSE(t->isLocked);
    EXPECT_DOUBLE_EQ(icon->alpha(), 0.2);
    EXPECT_EQ(t->currentRotation(), 1u);
}

TEST_F(PipeDesignMedTest, InputModeShowsEveryInputAndStopsTapsUntilUnlocked) {
    auto level = std::make_shared<PipeLevelVC>();
    level->addTextInput();
    level->addLevelInfo(0, 3);
    f.board->addChild(level);
    auto gate = std::make_shared<PipeWorldUnlockVC>();
    gate->addTextInput();
    f.board->addChild(gate);
    auto d = std::make_shared<PipeDoubleStraightVC>();
    d->addTextInput();
    f.board->addChild(d);
    auto s = std::make_shared<PipeStraightVC>();
    s->addTextInput();
    s->setPosition(420, 420);
    f.board->addChild(s);

    auto inputs = [](PipeBaseVC& v) {
        std::vector<plat::TextInput*> out;
        for (auto* i : {&v.indexText1, &v.directionText1, &v.indexText2, &v.directionText2, &v.worldIdInput,
                        &v.levelIdInput, &v.totalStarInput})
            if (*i) out.push_back(i->get());
        return out;
    };
    EXPECT_EQ(inputs(*level).size(), 4u);
    EXPECT_EQ(inputs(*gate).size(), 4u);
    EXPECT_EQ(inputs(*d).size(), 4u);
    EXPECT_EQ(inputs(*s).size(), 2u);
    EXPECT_EQ(gate->totalStarInput->text(), "60");
    EXPECT_EQ(level->levelIdInput->maxChars(), 3);
    EXPECT_FALSE(level->worldIdInput->accepts(U'a'));
    EXPECT_TRUE(s->directionText1->accepts(U'r'));
    EXPECT_FALSE(s->directionText1->accepts(U'x'));
    // The gate has no labels in editor mode.
    EXPECT_EQ(gate->worldLabel(), nullptr);

    PipeEvent lockAll(PipeEvent::LOCK_ALL_PIPES, -1, -1, -1);
    f.dispatch(lockAll);
    for (auto* v : std::initializer_list<PipeBaseVC*>{level.get(), gate.get(), d.get(), s.get()})
        for (auto* i : inputs(*v)) EXPECT_DOUBLE_EQ(i->alpha(), 1);
    EXPECT_FALSE(med(*s)->answersTaps());
    PipeEvent unlockAll(PipeEvent::UNLOCK_ALL_PIPES, -1, -1, -1);
    f.dispatch(unlockAll);
    for (auto* v : std::initializer_list<PipeBaseVC*>{level.get(), gate.get(), d.get(), s.get()})
        for (auto* i : inputs(*v)) EXPECT_DOUBLE_EQ(i->alpha(), 0);
    EXPECT_TRUE(med(*s)->answersTaps());
}

TEST_F(PipeDesignMedTest, FillsAreReportedEvenForWorldMapPiecesAndStopTapsUntilUnlocked) {
    auto s = std::make_shared<PipeStraightVC>();
    s->isLevelSelectScreen = true;
    s->rowIndex = 3;
    s->columnIndex = 1;
    f.board->addChild(s);
    PipeEvent fill(PipeEvent::FILL_PIPE, 3, 1, U);
    f.dispatch(fill);
    EXPECT_FALSE(med(*s)->answersTaps());
    f.run(FILL_MS + 50);
    EXPECT_EQ(f.bus(),
              (std::vector<std::string>{"PipeEvent_pipeStartedToFill 3 1", "PipeEvent_pipeFilled 3 1 2"}));
    PipeEvent unlockAll(PipeEvent::UNLOCK_ALL_PIPES, -1, -1, -1);
    f.dispatch(unlockAll);
    EXPECT_TRUE(med(*s)->answersTaps());
}
