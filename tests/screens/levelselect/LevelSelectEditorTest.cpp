#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "modules/level/controller/commands/ParseWorldDataCMD.h"
#include "modules/level/controller/events/WorldEvent.h"
#include "modules/pipe/view/PipeDesignMed.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "screens/levelselect/controller/LevelSelectEditorMed.h"
#include "screens/levelselect/view/LevelSelectEditorVC.h"
#include "screens/popups/alert/view/PopupAlertVC.h"
#include "support/EditorHarness.h"
#include "support/PrintedPath.h"

namespace qm {
namespace {

using Strings = std::vector<std::string>;
using Entry = std::shared_ptr<LevelSelectTileDataVO>;

Entry entry(unsigned type, int row, int column, int index1, int direction1) {
    return qmtest::makeEntry({type, row, column, index1, direction1}, 1);
}

std::shared_ptr<LevelSelectDataVO> samplePath() {
    return qmtest::makePath(qmtest::everyKindOfPath());
}

struct LevelSelectEditorTest : ::testing::Test {
    std::shared_ptr<LevelSelectEditorVC> open(std::shared_ptr<LevelSelectDataVO> path) {
        auto data = std::make_shared<WorldModelDataVO>();
        data->levelSelect = path;
        stored = path;
        app.setWorlds(data);
        app.record({WorldEvent::SAVE_LEVEL_SELECT, ScreenChangeEvent::CHANGE_SCREEN,
                    ScreenPopupEvent::SHOW_POPUP, "DbEvent_SaveGame"});
        screen = app.open<LevelSelectEditorVC>(ScreenList::LEVEL_SELECT_EDITOR);
        app.events.clear();
        return screen;
    }
    // The printed path of the last save, from the debug output.
    std::string back() {
        plat::Log::Capture log;
        screen->backButton()->trigger();
        return qmtest::printedItems(log);
    }
    plat::Point cellOnStage(int row, int column) {
        const plat::Point c = LevelSelectBase::cellCentre(row, column);
        return screen->tileLayer()->localToGlobal(c);
    }
    plat::Point onStage(const plat::DisplayObject& o) { return o.localToGlobal({0, 0}); }

    test::EditorHarness app;
    std::shared_ptr<LevelSelectEditorVC> screen;
    std::shared_ptr<LevelSelectDataVO> stored;
};

TEST_F(LevelSelectEditorTest, TheStoredPathOpensWithItsNumbersInThePiecesInputs) {
    open(samplePath());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(GameConfig::isEditorMode);
    auto dbl = screen->tileAt(2, 0);
    ASSERT_TRUE(dbl);
    EXPECT_EQ(dbl->indexText1->text(), "2");
    EXPECT_EQ(dbl->directionText1->text(), "d");
    EXPECT_EQ(dbl->indexText2->text(), "5");
    EXPECT_EQ(dbl->directionText2->text(), "r");
    EXPECT_EQ(screen->tileAt(2, 1)->levelIdInput->text(), "14");
    EXPECT_EQ(screen->tileAt(3, 1)->totalStarInput->text(), "45");
    EXPECT_TRUE(dynamic_cast<PipeDesignMed*>(app.context->mediatorMap().retrieveMediator(*dbl)));
    // The map at the top right at 0.65, the catalogue of eleven kinds at the left.
    EXPECT_DOUBLE_EQ(screen->scrollContainer()->scaleX(), 0.65);
    EXPECT_NEAR(screen->scrollContainer()->x() + screen->scrollContainer()->width(), 720, 1e-9);
    EXPECT_EQ(screen->tileCatalog()->pieces().size(), 11u);
    EXPECT_FALSE(screen->tileCatalog()->pieces()[9]->indexText1);  // catalogue pieces carry no inputs
    // Taps turn pieces from the start; the inputs are hidden.
    app.h.tap(cellOnStage(1, 0).x, cellOnStage(1, 0).y);
    app.h.advance(500);
    EXPECT_EQ(screen->tileAt(1, 0)->currentRotation(), 2u);
    EXPECT_EQ(screen->tileAt(1, 0)->indexText1->alpha(), 0);
}

TEST_F(LevelSelectEditorTest, LeavingStoresThePrintedPathWhichTheLevelFileReaderReadsBack) {
    auto original = samplePath();
    open(original);
    const std::string line = back();
    auto saved = app.worlds().getLevelSelect();
    ASSERT_NE(saved, stored);
    ASSERT_EQ(saved->sortedPipes.size(), 7u);
    EXPECT_EQ(saved->sortedPipes[2], saved->sortedPipes[5]);
    // The save runs inside its request (whose own line comes once its command is done), and
    // before the screen changes.
    EXPECT_EQ(app.events,
              (Strings{"DbEvent_SaveGame", WorldEvent::SAVE_LEVEL_SELECT, ScreenChangeEvent::CHANGE_SCREEN}));

    ASSERT_FALSE(line.empty());
    std::string error;
    auto file = qmtest::readPrintedPath(line, error);
    ASSERT_TRUE(file) << error;
    const auto& read = file->levelSelect->sortedPipes;
    ASSERT_EQ(read.size(), original->sortedPipes.size());
    for (std::size_t p = 0; p < read.size(); ++p) {
        EXPECT_EQ(qmtest::printedFields(*read[p]), qmtest::printedFields(*original->sortedPipes[p]))
            << "position " << p;
        EXPECT_EQ(read[p]->id, saved->sortedPipes[p]->id);  // this opening's ids
    }
    EXPECT_EQ(read[2]->id, read[5]->id);
}

TEST_F(LevelSelectEditorTest, AMalformedNumberingKeepsTheEditorOpenAndTheStoredPath) {
    open(samplePath());
    // Not a number: reads as position 0, which the start already has; position 1 is then free.
    screen->tileAt(1, 0)->indexText1->setText("x");
    back();
    EXPECT_EQ(app.worlds().getLevelSelect(), stored);
    EXPECT_EQ(app.events, (Strings{ScreenPopupEvent::SHOW_POPUP, WorldEvent::SAVE_LEVEL_SELECT}));
    auto alert = std::dynamic_pointer_cast<PopupAlertVC>(app.manager().topPopup());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->data()->header, "Path not saved");
    EXPECT_EQ(alert->data()->alert, "position 0 is given 2 times; no piece has position 1");
    EXPECT_TRUE(screen->onStage());

    // Mended, it saves and leaves.
    app.events.clear();
    screen->tileAt(1, 0)->indexText1->setText("1");
    back();
    EXPECT_NE(app.worlds().getLevelSelect(), stored);
    EXPECT_EQ(app.count(ScreenChangeEvent::CHANGE_SCREEN), 1u);
}

TEST_F(LevelSelectEditorTest, AnEmptyGridNeverReplacesTheStoredPath) {
    // Nothing loaded (the level file not yet taken over): nothing is stored.
    open(nullptr);
    EXPECT_EQ(back(), "");
    EXPECT_EQ(app.worlds().getLevelSelect(), nullptr);
    EXPECT_EQ(app.events, Strings{ScreenChangeEvent::CHANGE_SCREEN});
}

TEST_F(LevelSelectEditorTest, APathClearedPieceByPieceIsNotStoredEither) {
    auto path = std::make_shared<LevelSelectDataVO>();
    path->sortedPipes = {entry(TileTypes::PIPE_START, 0, 0, 0, 3)};
    open(path);
    // Dragged off the map to the left: deleted.
    const plat::Point at = cellOnStage(0, 0);
    app.h.drag(at.x, at.y, 5, at.y);
    EXPECT_FALSE(screen->tileAt(0, 0));
    back();
    EXPECT_EQ(app.worlds().getLevelSelect(), stored);
    EXPECT_EQ(app.events, Strings{ScreenChangeEvent::CHANGE_SCREEN});
}

TEST_F(LevelSelectEditorTest, APieceFromTheCatalogueCarriesTheDefaultInputs) {
    open(samplePath());
    PieceCatalogue& catalogue = *screen->tileCatalog();
    const plat::Point from = onStage(*catalogue.pieces()[1]);
    const plat::Point to = cellOnStage(4, 3);
    app.h.touchBegin(from.x, from.y);
    EXPECT_EQ(catalogue.alpha(), 0);  // hidden while touched
    app.h.touchMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    app.h.touchMove(to.x, to.y);
    app.h.touchEnd(to.x, to.y);
    EXPECT_EQ(catalogue.alpha(), 1);
    auto bend = screen->tileAt(4, 3);
    ASSERT_TRUE(bend);
    EXPECT_EQ(bend->type(), TileTypes::PIPE_L);
    EXPECT_EQ(bend->rowIndex, 4);
    EXPECT_EQ(bend->columnIndex, 3);
    EXPECT_EQ(bend->indexText1->text(), "1");
    EXPECT_EQ(bend->directionText1->text(), "u");
    EXPECT_TRUE(bend->isLevelSelectScreen);
    // Onto a taken cell: deleted.
    app.h.drag(from.x, from.y, cellOnStage(0, 0).x, cellOnStage(0, 0).y);
    EXPECT_EQ(screen->tileAt(0, 0)->type(), TileTypes::PIPE_START);
}

TEST_F(LevelSelectEditorTest, APlacedPieceMovesWhileTheMapHoldsStill) {
    open(samplePath());
    auto gate = screen->tileAt(3, 1);
    const plat::Point from = cellOnStage(3, 1);
    const plat::Point to = cellOnStage(5, 4);
    const double scrolled = screen->scrollContainer()->verticalScrollPosition();
    app.h.touchBegin(from.x, from.y);
    app.h.touchMove(from.x + 12, from.y);  // starts the drag; this move is not applied
    EXPECT_FALSE(screen->scrollContainer()->verticalScrollEnabled());
    EXPECT_EQ(screen->tileCatalog()->alpha(), 0);
    app.h.touchMove(to.x + 12, to.y);
    app.h.touchEnd(to.x + 12, to.y);
    EXPECT_TRUE(screen->scrollContainer()->verticalScrollEnabled());
    EXPECT_EQ(screen->tileCatalog()->alpha(), 1);
    EXPECT_EQ(screen->tileAt(5, 4), gate);
    EXPECT_FALSE(screen->tileAt(3, 1));
    EXPECT_EQ(gate->rowIndex, 5);
    EXPECT_EQ(gate->columnIndex, 4);
    EXPECT_NEAR(screen->scrollContainer()->verticalScrollPosition(), scrolled, 4);
}

TEST_F(LevelSelectEditorTest, TheSwitchShowsTheInputsAndStopsTapsThenUndoes) {
    open(samplePath());
    auto straight = screen->tileAt(1, 0);
    screen->textInputSwitchButton()->trigger();
    EXPECT_EQ(straight->indexText1->alpha(), 1);
    app.h.tap(cellOnStage(1, 0).x, cellOnStage(1, 0).y);
    app.h.advance(500);
    EXPECT_EQ(straight->currentRotation(), 1u);
    screen->textInputSwitchButton()->trigger();
    EXPECT_EQ(straight->indexText1->alpha(), 0);
    app.h.tap(cellOnStage(1, 0).x, cellOnStage(1, 0).y);
    app.h.advance(500);
    EXPECT_EQ(straight->currentRotation(), 2u);
}

TEST_F(LevelSelectEditorTest, TheEditorLeavesTheDisplayWhenReplaced) {
    open(samplePath());
    std::weak_ptr<LevelSelectEditorVC> gone = screen;
    screen.reset();
    app.open<LevelSelectEditorVC>(ScreenList::LEVEL_SELECT_EDITOR);
    app.h.step(2);
    EXPECT_TRUE(gone.expired());
}

TEST_F(LevelSelectEditorTest, HeadlessPicture) {
    open(samplePath());
    screen->textInputSwitchButton()->trigger();  // the numbers shown
    app.h.advance(1500);
    ASSERT_TRUE(app.capture("map_editor.png"));
    auto rgb = [&](plat::Point p) { return app.rgb(p); };
    auto grass = [&](plat::Point p) { return app.isGrass(p); };
    auto blank = [&](plat::Point p) {
        auto [r, g, b] = rgb(p);
        return r + g + b < 30;
    };
    // The map fills the right of the screen from the top, 468 x 832, and shows grass where no
    // piece stands; left of it, under the catalogue, and below it there is nothing.
    EXPECT_TRUE(grass(cellOnStage(6, 4)));
    EXPECT_TRUE(grass({714, 300}));
    EXPECT_TRUE(grass(cellOnStage(1, 3)));
    EXPECT_TRUE(grass({256, 300}));
    EXPECT_TRUE(blank({246, 300}));
    EXPECT_TRUE(blank({400, 845}));
    // The path's pieces stand on it: the start's red valve, the pipes' slate.
    EXPECT_FALSE(grass(cellOnStage(0, 0)));
    EXPECT_FALSE(grass(cellOnStage(1, 0)));
    EXPECT_FALSE(grass(cellOnStage(2, 1)));
    // Every catalogue kind is drawn in its cell, and the space after the last is empty.
    for (std::size_t k = 0; k < 11; ++k) {
        const plat::Point centre = onStage(*screen->tileCatalog()->pieces()[k]);
        EXPECT_FALSE(blank(centre)) << "catalogue piece " << k;
    }
    EXPECT_TRUE(blank({143, 507}));
    // The two cream buttons at their corners.
    for (plat::Point p : {plat::Point{30, 1200}, plat::Point{690, 100}})
        EXPECT_TRUE(app.isCream(p)) << p.x << "," << p.y;
}

TEST_F(LevelSelectEditorTest, HeadlessPictureOfARefusedPath) {
    open(samplePath());
    screen->tileAt(1, 0)->indexText1->setText("x");
    back();
    app.h.advance(1500);
    ASSERT_TRUE(app.capture("map_editor_not_saved.png"));
    // The blue alert in the middle: its header, the two lines of the reason, the cream Ok; the
    // map dimmed behind it and nothing below the map.
    app.expectDialog({{{360, 440}, {130, 820}}, {483, 580, 645}, {530}, {{360, 710}}, {700, 200}});
    EXPECT_LT(app.rgb({400, 1000})[1], 20);
}

}  // namespace
}  // namespace qm
