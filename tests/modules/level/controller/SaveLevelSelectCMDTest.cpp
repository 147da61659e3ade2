#include "modules/level/controller/commands/SaveLevelSelectCMD.h"

#include <gtest/gtest.h>

#include "modules/level/controller/commands/ParseWorldDataCMD.h"
#include "modules/level/controller/events/DataEvent.h"
#include "modules/level/model/WorldModel.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "screens/popups/alert/model/PopupAlertDataVO.h"
#include "support/EngineHarness.h"
#include "support/PrintedPath.h"

namespace qm {
namespace {

using Entry = std::shared_ptr<LevelSelectTileDataVO>;

Entry entry(unsigned type, int row, int column, int index1) {
    return qmtest::makeEntry({type, row, column, index1, 2}, 1);
}

// A path as the map editor reads it back from its grid: each piece in tempPipes under each of
// its positions, pipeCount the number of passages, and the grid of 49 x 6 cells.
std::shared_ptr<LevelSelectDataVO> pathOf(const std::vector<Entry>& entries) {
    auto path = std::make_shared<LevelSelectDataVO>();
    path->rowCount = 49;
    path->columnCount = 6;
    path->tileDatas.assign(49, LevelDataVO::TileRow(6));
    for (int r = 0; r < 49; ++r)
        for (int c = 0; c < 6; ++c) {
            auto blank = std::make_shared<LevelSelectTileDataVO>();
            blank->type = TileTypes::BLANK;
            blank->rowIndex = r;
            blank->columnIndex = c;
            path->tileDatas[r][c] = blank;
        }
    for (const Entry& e : entries) {
        path->tileDatas[e->rowIndex][e->columnIndex] = e;
        path->tempPipes[e->index1] = e;
        ++path->pipeCount;
        if (TileTypes::isDouble(e->type)) {
            path->tempPipes[e->index2] = e;
            ++path->pipeCount;
        }
    }
    return path;
}

std::vector<Entry> sampleEntries() {
    std::vector<Entry> entries;
    std::uint32_t id = 11;
    for (const qmtest::PathEntry& p : qmtest::everyKindOfPath()) entries.push_back(qmtest::makeEntry(p, id++));
    return entries;
}

struct SaveLevelSelectTest : ::testing::Test, test::EngineFixture {
    SaveLevelSelectTest() {
        context.commandMap().unmapEvent<ParseWorldDataCMD>(DataEvent::PARSE_WORLD_DATA);
        auto data = std::make_shared<WorldModelDataVO>();
        data->version = 1;
        data->levelSelect = stored;
        worlds().init(data);
        context.eventDispatcher().addEventListener(
            ScreenPopupEvent::SHOW_POPUP, plat::ListenerKey::named(this, "alert"), [this](plat::Event& e) {
                auto& show = static_cast<ScreenPopupEvent&>(e);
                if (auto a = std::any_cast<std::shared_ptr<PopupAlertDataVO>>(&show.param()))
                    alerts.push_back(show.popupId() + " " + (*a)->header + ": " + (*a)->alert);
            });
        recorder->clear();
    }
    WorldModel& worlds() { return context.injector().get<WorldModel>(); }
    // The printed line, from the debug output of one save.
    std::string save(const std::shared_ptr<LevelSelectDataVO>& path) {
        plat::Log::Capture log;
        WorldEvent e(WorldEvent::SAVE_LEVEL_SELECT, -1, -1, path);
        context.dispatch(e);
        return qmtest::printedItems(log);
    }
    std::shared_ptr<LevelSelectDataVO> stored = std::make_shared<LevelSelectDataVO>();
    std::vector<std::string> alerts;
};

TEST_F(SaveLevelSelectTest, ThePrintedLineReadsBackAsTheSamePath) {
    auto path = pathOf(sampleEntries());
    const std::string line = save(path);
    EXPECT_EQ(worlds().getLevelSelect(), path);
    EXPECT_EQ(recorder->count("DbEvent_SaveGame"), 1u);
    ASSERT_EQ(path->sortedPipes.size(), 7u);
    EXPECT_EQ(path->sortedPipes[2], path->sortedPipes[5]);  // one double piece, two positions

    // One line of items, each closed by a comma, no brackets, no spaces.
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), ',');
    EXPECT_EQ(line.find(' '), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.rfind(
                  R"({"type":4,"rInd":0,"cInd":0,"rotM":0,"ind1":0,"ind2":0,"dInd1":3,"dInd2":0,"levelId":0,"worldId":0,"id":11,"totalStar":0},)",
                  0),
              0u);
    const std::string dbl =
        R"({"type":7,"rInd":2,"cInd":0,"rotM":3,"ind1":2,"ind2":5,"dInd1":3,"dInd2":1,"levelId":0,"worldId":0,"id":13,"totalStar":0},)";
    const auto first = line.find(dbl);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(line.find(dbl, first + 1), std::string::npos);  // written at both of its positions

    // Pasted between the brackets of "levelSelectPipes" without the last comma, the level file
    // reader gives the same path back.
    std::string error;
    auto read = qmtest::readPrintedPath(line, error);
    ASSERT_TRUE(read) << error;
    const auto& back = read->levelSelect->sortedPipes;
    ASSERT_EQ(back.size(), path->sortedPipes.size());
    for (std::size_t p = 0; p < back.size(); ++p) {
        const LevelSelectTileDataVO& a = *path->sortedPipes[p];
        const LevelSelectTileDataVO& b = *back[p];
        EXPECT_EQ(qmtest::printedFields(a), qmtest::printedFields(b)) << "position " << p;
        EXPECT_EQ(a.id, b.id) << "position " << p;
        // The reader writes key 0 last from a single piece's second side, so position 0 is left out.
        if (p > 0) {
            EXPECT_EQ(b.directionDic.at(static_cast<int>(p)), p == 5 ? 1 : a.direction1);
        }
    }
    EXPECT_TRUE(alerts.empty());
}

TEST_F(SaveLevelSelectTest, AnIncompleteNumberingIsRefusedAndTheStoredPathStays) {
    struct Case {
        const char* what;
        std::function<void(std::vector<Entry>&)> change;
        const char* problem;
    };
    const Case cases[] = {
        {"a gap", [](std::vector<Entry>& e) { e[5]->index1 = 9; },
         "the piece at row 2, column 2 has position 9, outside 0 to 6; no piece has position 6"},
        {"a position twice", [](std::vector<Entry>& e) { e[1]->index1 = 0; },
         "position 0 is given 2 times; no piece has position 1"},
        {"a double piece at one position twice", [](std::vector<Entry>& e) { e[2]->index2 = 2; },
         "position 2 is given 2 times; no piece has position 5"},
        {"a piece numbered past the end",
         [](std::vector<Entry>& e) { e.push_back(entry(TileTypes::PIPE_L, 4, 4, 40)); },
         "the piece at row 4, column 4 has position 40, outside 0 to 7; no piece has position 7"},
        {"a negative position", [](std::vector<Entry>& e) { e[0]->index1 = -1; },
         "the piece at row 0, column 0 has position -1, outside 0 to 6; no piece has position 0"},
        {"nothing placed", [](std::vector<Entry>& e) { e.clear(); }, "the path is empty"},
    };
    for (const Case& c : cases) {
        auto entries = sampleEntries();
        c.change(entries);
        auto path = pathOf(entries);
        alerts.clear();
        recorder->clear();
        EXPECT_EQ(save(path), "") << c.what;
        EXPECT_EQ(worlds().getLevelSelect(), stored) << c.what;
        EXPECT_EQ(recorder->count("DbEvent_SaveGame"), 0u) << c.what;
        EXPECT_EQ(alerts, std::vector<std::string>{std::string("ScreenManagerModel_Popup_Alert Path not saved: ") +
                                                   c.problem})
            << c.what;
    }
}

TEST_F(SaveLevelSelectTest, ALongListOfProblemsIsCutShort) {
    auto entries = sampleEntries();
    for (auto& e : entries) e->index1 = 0;
    EXPECT_EQ(SaveLevelSelectCMD::numberingProblem(*pathOf(entries)),
              "position 0 is given 6 times; no piece has position 1; no piece has position 2; and 3 more");
}

}  // namespace
}  // namespace qm
