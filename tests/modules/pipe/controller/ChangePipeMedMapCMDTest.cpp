#include <gtest/gtest.h>

#include "modules/level/model/TileTypes.h"
#include "modules/pipe/view/PipeDesignMed.h"
#include "modules/pipe/view/PipeDoubleLVC.h"
#include "modules/pipe/view/PipeMed.h"
#include "modules/pipe/view/PipeTCrossVC.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

TEST(ChangePipeMedMapCMD, EachModeMapsEveryPieceClassToItsMediatorAndShownPiecesKeepTheirs) {
    PipeFixture f(PipeModes::GAME);
    auto& map = f.context.mediatorMap();
    for (unsigned code = 0; code <= TileTypes::LAST_CODE; ++code) {
        auto piece = newPiece(code);
        if (!piece) continue;
        f.board->addChild(piece);
        EXPECT_NE(dynamic_cast<PipeMed*>(map.retrieveMediator(*piece)), nullptr) << code;
    }
    auto early = f.place<PipeDoubleLVC>(0, 0);
    f.setMode(PipeModes::EDITOR);
    auto later = f.place<PipeDoubleLVC>(0, 1);
    EXPECT_NE(dynamic_cast<PipeDesignMed*>(map.retrieveMediator(*later)), nullptr);
    EXPECT_NE(dynamic_cast<PipeMed*>(map.retrieveMediator(*early)), nullptr);
    for (unsigned code = 0; code <= TileTypes::LAST_CODE; ++code) {
        auto piece = newPiece(code);
        if (!piece) continue;
        f.board->addChild(piece);
        EXPECT_NE(dynamic_cast<PipeDesignMed*>(map.retrieveMediator(*piece)), nullptr) << code;
    }
}

TEST(ChangePipeMedMapCMD, AnyOtherModeLeavesPiecesWithoutMediatorAndUninitialised) {
    PipeFixture f(PipeModes::GAME);
    f.setMode(2);
    auto piece = f.place<PipeTCrossVC>(0, 0);
    EXPECT_FALSE(f.context.mediatorMap().hasMediatorForView(*piece));
    EXPECT_TRUE(piece->anims().empty());
    EXPECT_EQ(piece->basePipeLayer().numChildren(), 0);
}
