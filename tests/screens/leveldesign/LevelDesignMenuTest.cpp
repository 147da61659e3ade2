#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/controller/events/GameEngineTimerEvent.h"
#include "modules/level/controller/events/WorldEvent.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/pipe/view/PipeDesignMed.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "screens/leveldesign/view/LevelDesignMenuVC.h"
#include "screens/levelselect/view/LevelSelectEditorVC.h"
#include "screens/popups/confirmation/view/PopupConfirmationVC.h"
#include "support/BoardText.h"
#include "support/EditorHarness.h"

namespace qm {
namespace {

using Strings = std::vector<std::string>;

// A level of 8 x 6 whose first column reads start, straight, finish (the water's way) and
// whose time and points tell it apart: 10 x tag seconds, 100 x tag points; its straight is
// locked and its bend at (4, 5) is turned tag % 4 times.
std::shared_ptr<LevelDataVO> taggedLevel(unsigned tag) {
    auto level = test::boardFromText({"S0 . . . . .", "I0! . . . . .", "F0 . . . . .", ". . . . . .",
                                      ". . . . . L0", ". . . . . .", ". . . . . .", ". . . . . ."},
                                     10 * tag, 100 * tag);
    level->worldId = 1;
    level->levelIndex = tag;
    level->tileDatas[4][5]->rotationMultiplier = tag % 4;
    return level;
}

struct LevelDesignMenuTest : ::testing::Test {
    // World 1 (the one the screen edits) with `levels` levels tagged 1, 2, ...
    void makeWorld(unsigned levels) {
        auto data = std::make_shared<WorldModelDataVO>();
        data->allWorlds.push_back(std::make_shared<WorldDataVO>());
        auto world = std::make_shared<WorldDataVO>();
        world->id = 1;
        for (unsigned i = 0; i < levels; ++i) world->levels.push_back(taggedLevel(i + 1));
        data->allWorlds.push_back(world);
        app.setWorlds(data);
    }
    std::shared_ptr<LevelDesignMenuVC> open(unsigned levels = 3) {
        makeWorld(levels);
        app.record({GameEngineEvent::LEVEL_INITIALIZED, GameEngineTimerEvent::START_TIMER,
                    GameEngineEvent::UPDATE_LEVEL_DATA, GameEngineEvent::SHOW_SOLUTION_PATH,
                    GameEngineEvent::LEVEL_QUIT, ScreenChangeEvent::CHANGE_SCREEN, WorldEvent::SAVE_LEVEL,
                    WorldEvent::DELETE_LEVEL, WorldEvent::INSERT_NEW_LEVEL, WorldEvent::COPY_LEVEL,
                    WorldEvent::PASTE_LEVEL, WorldEvent::SWAP_LEVELS, ScreenPopupEvent::SHOW_POPUP});
        screen = app.open<LevelDesignMenuVC>(ScreenList::LEVEL_DESIGN_MENU);
        app.events.clear();
        return screen;
    }
    std::shared_ptr<WorldDataVO> world() { return app.worlds().getWorldWithId(1); }
    unsigned tagAt(std::size_t index) { return world()->levels[index]->totalTime / 10; }
    // The tag of the level the board shows: the turns of its bend, or -1 for an empty board.
    int shownTurns() {
        PipeBaseVC* bend = screen->pipeAt(4, 5);
        return bend ? static_cast<int>(bend->currentRotation()) : -1;
    }
    int piecesShown() {
        int n = 0;
        for (const auto& row : screen->tileHolder())
            for (const auto& cell : row) n += cell != nullptr;
        return n;
    }
    void press(const std::string& caption) {
        // The Swap button's caption changes with the choice.
        StateButton* b = caption == "Swap" ? screen->swapButton() : screen->button(caption);
        ASSERT_NE(b, nullptr) << caption;
        b->trigger();
    }
    void answer(bool yes) {
        auto dialog = std::dynamic_pointer_cast<PopupConfirmationVC>(app.manager().topPopup());
        ASSERT_TRUE(dialog);
        (yes ? dialog->rightButton() : dialog->leftButton())->trigger();
        app.h.step();
    }
    std::string dialogHeader() {
        auto dialog = std::dynamic_pointer_cast<PopupConfirmationVC>(app.manager().topPopup());
        return dialog ? dialog->data()->header + " / " + dialog->data()->question : "";
    }
    void typeNumber(const std::string& text) {
        plat::TextInput* field = screen->levelNumberText();
        field->setFocus();
        field->setText(text);
        field->clearFocus();
    }
    plat::Point onStage(const plat::DisplayObject& o) { return o.localToGlobal({0, 0}); }
    plat::Point cellOnStage(int row, int column) {
        return screen->tileContainer()->localToGlobal({column * 120.0 + 60, row * 120.0 + 60});
    }

    test::EditorHarness app;
    std::shared_ptr<LevelDesignMenuVC> screen;
};

TEST_F(LevelDesignMenuTest, OnEntryTheFirstLevelShowsOnTheScaledBoardInEditorMode) {
    open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(GameConfig::isEditorMode);
    EXPECT_EQ(screen->currentLevel(), 0);
    EXPECT_EQ(screen->currentWorld(), 1);
    EXPECT_EQ(screen->levelNumberText()->text(), "1");
    EXPECT_EQ(shownTurns(), 1);
    EXPECT_EQ(piecesShown(), 4);
    EXPECT_TRUE(screen->pipeAt(1, 0)->isLocked);
    // Every piece of the screen, the catalogue's too, has the editor's mediator.
    auto& mediators = app.context->mediatorMap();
    EXPECT_TRUE(dynamic_cast<PipeDesignMed*>(mediators.retrieveMediator(*screen->pipeAt(0, 0))));
    EXPECT_TRUE(
        dynamic_cast<PipeDesignMed*>(mediators.retrieveMediator(*screen->tileCatalog()->pieces()[0])));
    // Loading the level hands the engine nothing.
    EXPECT_EQ(app.count(GameEngineEvent::UPDATE_LEVEL_DATA), 0u);

    const plat::Sprite& board = *screen->tileContainer();
    EXPECT_DOUBLE_EQ(board.scaleX(), 0.65);
    EXPECT_DOUBLE_EQ(board.x(), 192);
    EXPECT_DOUBLE_EQ(board.y(), 10);
    EXPECT_DOUBLE_EQ(screen->topButtonContainer()->y(), 644);
    EXPECT_NEAR(screen->tileCatalog()->pieces().size(), 10u, 0);
}

TEST_F(LevelDesignMenuTest, WithoutLevelsTheBoardStaysEmpty) {
    open(0);
    EXPECT_EQ(piecesShown(), 0);
    press("Next");
    EXPECT_EQ(screen->currentLevel(), 0);  // no level 1 to go past
}

TEST_F(LevelDesignMenuTest, NextGoesOnePastTheLastLevelAndPreviousStopsAtTheFirst) {
    open(2);
    press("Previous");
    EXPECT_EQ(screen->currentLevel(), 0);
    press("Next");
    EXPECT_EQ(screen->currentLevel(), 1);
    EXPECT_EQ(shownTurns(), 2);
    press("Next");  // one past the last: an empty board
    EXPECT_EQ(screen->currentLevel(), 2);
    EXPECT_EQ(screen->levelNumberText()->text(), "3");
    EXPECT_EQ(piecesShown(), 0);
    press("Next");
    EXPECT_EQ(screen->currentLevel(), 2);
    // Save there appends the board as a new level.
    press("Save");
    ASSERT_EQ(world()->levels.size(), 3u);
    EXPECT_EQ(app.count(WorldEvent::SAVE_LEVEL), 1u);
    press("Previous");
    EXPECT_EQ(screen->currentLevel(), 1);
    EXPECT_EQ(shownTurns(), 2);
}

TEST_F(LevelDesignMenuTest, NextStopsAtLevelNinetyNine) {
    open(99);
    typeNumber("99");
    EXPECT_EQ(screen->currentLevel(), 98);
    EXPECT_EQ(shownTurns(), 99 % 4);
    press("Next");
    EXPECT_EQ(screen->currentLevel(), 98);
}

TEST_F(LevelDesignMenuTest, TheNumberFieldTakesOnlyLevelsOneToNinetyNine) {
    open(5);
    typeNumber("4");
    EXPECT_EQ(screen->currentLevel(), 3);
    EXPECT_EQ(shownTurns(), 0);
    for (const char* bad : {"0", "00", ""}) {
        typeNumber(bad);
        EXPECT_EQ(screen->currentLevel(), 3) << '"' << bad << '"';
        EXPECT_EQ(screen->levelNumberText()->text(), "4") << '"' << bad << '"';
        EXPECT_EQ(shownTurns(), 0) << "the board keeps level 4";
    }
    typeNumber("99");
    EXPECT_EQ(screen->currentLevel(), 98);
    EXPECT_EQ(screen->levelNumberText()->text(), "99");
    EXPECT_EQ(piecesShown(), 0);  // no level 99: an empty board
    app.events.clear();
    // Far past the last level nothing may be stored, copied or swapped.
    for (const char* caption : {"Save", "Insert", "Copy", "Paste", "Delete"}) press(caption);
    screen->swapButton()->trigger();
    EXPECT_EQ(app.events, Strings{});
    EXPECT_EQ(world()->levels.size(), 5u);
    EXPECT_EQ(screen->swapButton()->text(), "Swap");
}

TEST_F(LevelDesignMenuTest, DeleteAsksThenShowsTheLevelThatMovesUp) {
    open(3);
    press("Delete");
    EXPECT_EQ(dialogHeader(), "Delete Level / Are you sure?");
    answer(false);
    EXPECT_EQ(world()->levels.size(), 3u);
    press("Delete");
    answer(true);
    ASSERT_EQ(world()->levels.size(), 2u);
    EXPECT_EQ(shownTurns(), 2);  // the former level 2
    // At the last level the board is left empty at the same number.
    press("Next");
    press("Delete");
    answer(true);
    EXPECT_EQ(world()->levels.size(), 1u);
    EXPECT_EQ(screen->currentLevel(), 1);
    EXPECT_EQ(piecesShown(), 0);
}

TEST_F(LevelDesignMenuTest, InsertShowsAnEmptyLevelThatHasNoBoardUntilSaved) {
    open(2);
    press("Next");
    press("Insert");
    ASSERT_EQ(world()->levels.size(), 3u);
    EXPECT_TRUE(world()->levels[1]->tileDatas.empty());
    EXPECT_EQ(piecesShown(), 0);
    EXPECT_EQ(tagAt(2), 2u);
}

TEST_F(LevelDesignMenuTest, CopyAndPasteCarryEveryFieldOfTheLevel) {
    open(3);
    press("Copy");  // level 1: 10 s, 100 points, a locked straight
    EXPECT_EQ(app.events, Strings{WorldEvent::COPY_LEVEL});
    press("Next");
    press("Next");
    press("Paste");
    EXPECT_EQ(dialogHeader(), "Paste Level / Are you sure?");
    answer(true);
    auto pasted = world()->levels[2];
    EXPECT_EQ(pasted->totalTime, 10u);
    EXPECT_EQ(pasted->totalPoint, 100u);
    EXPECT_TRUE(pasted->tileDatas[1][0]->isLocked);
    EXPECT_EQ(shownTurns(), 1);
    EXPECT_TRUE(screen->pipeAt(1, 0)->isLocked);
}

TEST_F(LevelDesignMenuTest, SwapTakesTwoPressesAndSwapsEveryField) {
    open(4);
    press("Swap");
    EXPECT_EQ(screen->swapButton()->text(), "Swap(1)");
    EXPECT_EQ(screen->swapLevelId(), 0);
    typeNumber("3");
    press("Swap");
    // The choice is gone before the answer.
    EXPECT_EQ(screen->swapButton()->text(), "Swap");
    EXPECT_EQ(screen->swapLevelId(), -1);
    EXPECT_EQ(dialogHeader(), "Swap Levels / Are you sure?");
    answer(true);
    EXPECT_EQ(tagAt(0), 3u);
    EXPECT_EQ(tagAt(2), 1u);
    EXPECT_TRUE(world()->levels[0]->tileDatas[1][0]->isLocked);
    EXPECT_EQ(world()->levels[0]->totalPoint, 300u);
    EXPECT_EQ(shownTurns(), 1);  // level 3 now holds the former level 1

    // A No drops the swap, and the choice is gone too.
    press("Swap");
    press("Next");
    press("Swap");
    answer(false);
    EXPECT_EQ(tagAt(2), 1u);
    EXPECT_EQ(tagAt(3), 4u);
    EXPECT_EQ(screen->swapLevelId(), -1);

    // No level shown: no choice.
    press("Next");
    press("Swap");
    EXPECT_EQ(screen->swapLevelId(), -1);
    EXPECT_EQ(screen->swapButton()->text(), "Swap");
}

TEST_F(LevelDesignMenuTest, ClearEmptiesTheBoardOnly) {
    open(2);
    press("Clear");
    EXPECT_EQ(piecesShown(), 0);
    EXPECT_EQ(app.events, Strings{});
    EXPECT_EQ(world()->levels[0]->tileDatas[0][0]->type, TileTypes::PIPE_START);
    press("Load");
    EXPECT_EQ(piecesShown(), 4);
}

TEST_F(LevelDesignMenuTest, DragsAndTurnsSendTheEngineAFreshSnapshot) {
    open(1);
    // From the catalogue (the bend, second piece) onto the free cell (6, 2).
    app.h.drag(onStage(*screen->tileCatalog()->pieces()[1]).x, onStage(*screen->tileCatalog()->pieces()[1]).y,
               cellOnStage(6, 2).x, cellOnStage(6, 2).y);
    ASSERT_TRUE(screen->pipeAt(6, 2));
    EXPECT_EQ(screen->pipeAt(6, 2)->type(), TileTypes::PIPE_L);
    EXPECT_EQ(screen->pipeAt(6, 2)->rowIndex, 6);
    EXPECT_EQ(screen->pipeAt(6, 2)->columnIndex, 2);
    EXPECT_EQ(app.count(GameEngineEvent::UPDATE_LEVEL_DATA), 1u);

    // A board piece dragged off the board is deleted; the engine hears of that too.
    app.h.drag(cellOnStage(4, 5).x, cellOnStage(4, 5).y, 715, cellOnStage(4, 5).y);
    EXPECT_FALSE(screen->pipeAt(4, 5));
    EXPECT_EQ(app.count(GameEngineEvent::UPDATE_LEVEL_DATA), 2u);

    // A tap turns a piece; its finished turn sends the snapshot.
    app.h.tap(cellOnStage(6, 2).x, cellOnStage(6, 2).y);
    app.h.advance(500);
    EXPECT_EQ(screen->pipeAt(6, 2)->currentRotation(), 1u);
    EXPECT_EQ(app.count(GameEngineEvent::UPDATE_LEVEL_DATA), 3u);
}

TEST_F(LevelDesignMenuTest, FindPathRunsTheBoardAsItStandsAndLeavingEndsTheRun) {
    open(1);
    press("FindPath");
    EXPECT_EQ(app.events, (Strings{GameEngineEvent::LEVEL_INITIALIZED, GameEngineTimerEvent::START_TIMER,
                                   GameEngineEvent::UPDATE_LEVEL_DATA, GameEngineEvent::SHOW_SOLUTION_PATH}));
    GameEngineModel& engine = app.context->injector().get<GameEngineModel>();
    EXPECT_EQ(engine.currentLevelRemainingTime(), 90);  // the snapshot's time, not a former level's
    EXPECT_TRUE(engine.isLevelClockHeard());
    app.h.advance(4000);
    for (int row = 0; row < 3; ++row) {
        const FilledFlags& f = screen->pipeAt(row, 0)->filledDirections;
        EXPECT_TRUE(f[Directions::UP] || f[Directions::DOWN]) << "row " << row;
    }
    app.events.clear();
    screen->button("Close")->trigger();
    EXPECT_EQ(app.events, (Strings{GameEngineEvent::LEVEL_QUIT, ScreenChangeEvent::CHANGE_SCREEN}));
    EXPECT_FALSE(engine.isLevelClockHeard());
    EXPECT_FALSE(engine.isWaterTimerHeard());
}

TEST_F(LevelDesignMenuTest, AnyScreenChangeEndsThePreviewButNotALevelTheNextScreenStarted) {
    open(1);
    GameEngineModel& engine = app.context->injector().get<GameEngineModel>();
    press("FindPath");
    app.events.clear();
    // Another screen by name: the preview ends when this screen's mediator goes.
    app.open<LevelSelectEditorVC>(ScreenList::LEVEL_SELECT_EDITOR);
    app.h.step();
    EXPECT_EQ(app.count(GameEngineEvent::LEVEL_QUIT), 1u);
    EXPECT_FALSE(engine.isLevelClockHeard());

    // Back to the design screen, a preview again; the next screen starts a level of its own
    // (as the play screen does on registration) before this one has gone.
    screen = app.open<LevelDesignMenuVC>(ScreenList::LEVEL_DESIGN_MENU);
    press("FindPath");
    app.events.clear();
    auto played = taggedLevel(2);
    GameEngineEvent init(GameEngineEvent::LEVEL_INITIALIZED, played);
    app.dispatch(init);
    GameEngineTimerEvent start(GameEngineTimerEvent::START_TIMER);
    app.dispatch(start);
    app.open<LevelSelectEditorVC>(ScreenList::LEVEL_SELECT_EDITOR);
    app.h.step();
    EXPECT_EQ(app.count(GameEngineEvent::LEVEL_QUIT), 0u);
    EXPECT_EQ(engine.currentLevelData(), played);
    EXPECT_TRUE(engine.isLevelClockHeard());
}

TEST_F(LevelDesignMenuTest, TheSnapshotPrintsTheBoardAsALevelOfTheLevelFile) {
    open(1);
    plat::Log::Capture log;
    auto snapshot = screen->getLevelData();
    std::string line;
    for (const std::string& l : log.lines())
        if (l.rfind("{\"type\":", 0) == 0) line = l;
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), ',');
    std::string error;
    auto file = ParseWorldDataCMD::parse(
        R"({"version":1,"worlds":[{"id":1,"levels":[{"id":0,"worldId":1,"rowCount":8,"columnCount":6,"totalTime":90,"totalPoint":5000,"pipes":[)" +
            line.substr(0, line.size() - 1) + "]}]}]}",
        error);
    ASSERT_TRUE(file) << error;
    const LevelDataVO& read = *file->allWorlds[0]->levels[0];
    auto shown = world()->levels[0];
    for (unsigned r = 0; r < 8; ++r)
        for (unsigned c = 0; c < 6; ++c) {
            const TileDataVO& a = *shown->tileDatas[r][c];
            const TileDataVO& b = *read.tileDatas[r][c];
            EXPECT_EQ(b.type, a.type) << r << "," << c;
            EXPECT_EQ(b.rotationMultiplier, a.rotationMultiplier) << r << "," << c;
            EXPECT_EQ(b.isLocked, a.isLocked) << r << "," << c;
            EXPECT_EQ(snapshot->tileDatas[r][c]->type, a.type);
        }
}

TEST_F(LevelDesignMenuTest, HeadlessPicture) {
    open(2);
    // A piece pulled onto the board so the picture shows a drag's result too.
    app.h.drag(onStage(*screen->tileCatalog()->pieces()[6]).x, onStage(*screen->tileCatalog()->pieces()[6]).y,
               cellOnStage(5, 3).x, cellOnStage(5, 3).y);
    app.h.advance(1500);
    ASSERT_TRUE(app.capture("level_design.png"));
    auto rgb = [&](plat::Point p) { return app.rgb(p); };
    auto grass = [&](plat::Point p) { return app.isGrass(p); };
    auto backdrop = [&](plat::Point p) {
        auto [r, g, b] = rgb(p);
        return std::abs(r - 0x34) < 12 && std::abs(g - 0xDD) < 12 && std::abs(b - 0xEE) < 12;
    };
    // The board: grass from (192, 10) to (660, 634), the backdrop around it.
    EXPECT_TRUE(grass(cellOnStage(7, 5)));
    EXPECT_TRUE(grass(cellOnStage(3, 3)));
    for (plat::Point outside : {plat::Point{188, 439}, plat::Point{666, 439}, plat::Point{400, 639}})
        EXPECT_TRUE(backdrop(outside)) << outside.x << "," << outside.y;
    // The level's pieces and the one pulled out of the catalogue stand on it.
    for (auto [row, column] :
         {std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 0}, std::pair{4, 5}, std::pair{5, 3}}) {
        const plat::Point at = cellOnStage(row, column);
        EXPECT_FALSE(grass(at) || backdrop(at)) << "piece at " << row << "," << column;
    }
    // Ten catalogue kinds in their cells, nothing below the fifth row.
    for (const auto& piece : screen->tileCatalog()->pieces())
        EXPECT_FALSE(backdrop(onStage(*piece))) << "catalogue piece " << piece->type();
    EXPECT_TRUE(backdrop({52, 500}));
    // The slate strip with its buttons, then the second row, FindPath in red.
    auto slate = [&](plat::Point p) {
        auto [r, g, b] = rgb(p);
        return r < 100 && g < 130 && b < 150 && b > r;
    };
    EXPECT_TRUE(slate({540, 700}));
    EXPECT_TRUE(slate({20, 760}));
    auto [r, g, b] = rgb({700, 760});
    EXPECT_TRUE(r > 180 && g < 80 && b < 80) << r << "," << g << "," << b;
    EXPECT_TRUE(backdrop({360, 1000}));
}

TEST_F(LevelDesignMenuTest, HeadlessPictureOfTheDeleteQuestion) {
    open(2);
    press("Delete");
    app.h.advance(1500);
    ASSERT_TRUE(app.capture("level_design_delete.png"));
    // The blue dialog in the middle with its header, question and two cream buttons, the
    // board dimmed above it and the backdrop below.
    app.expectDialog({{{360, 450}, {130, 800}}, {503, 600}, {550}, {{270, 690}, {447, 690}}, {620, 200}});
    auto [br, bg, bb] = app.rgb({360, 1000});
    EXPECT_TRUE(bg > br + 40 && bb > br + 40 && bg < 150) << br << "," << bg << "," << bb;
}

}  // namespace
}  // namespace qm
