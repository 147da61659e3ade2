#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "modules/db/SaveTestSupport.h"
#include "modules/db/model/DBConnectorModel.h"
#include "platform/core/Log.h"

namespace qm {
namespace {

// A save-sized state: 60 levels of 8 by 6 boards, so a save spans many database pages.
std::shared_ptr<GameStateDataVO> bigState() {
    auto state = std::make_shared<GameStateDataVO>();
    for (std::uint32_t w = 0; w < 5; ++w) {
        auto world = std::make_shared<WorldDataVO>();
        world->id = w;
        for (std::uint32_t l = 0; l < 12; ++l) {
            auto level = std::make_shared<LevelDataVO>();
            level->rowCount = 8;
            level->columnCount = 6;
            for (int r = 0; r < 8; ++r) {
                LevelDataVO::TileRow row;
                for (int c = 0; c < 6; ++c) {
                    auto t = std::make_shared<TileDataVO>();
                    t->id = static_cast<std::uint32_t>(r * 6 + c);
                    t->type = static_cast<std::uint32_t>((r + c + l) % 10);
                    row.push_back(t);
                }
                level->tileDatas.push_back(row);
            }
            world->levels.push_back(level);
        }
        state->worldModelData->allWorlds.push_back(world);
    }
    return state;
}

// The child saves in a loop, raising its coin count by one per save and telling the parent
// after each save that returned. The parent waits for a different number of saves each round,
// kills the child wherever it has got to (most of its time goes into saving), and opens the file.
TEST(SaveKill, AKillDuringASaveLeavesTheLastSavedStateReadable) {
    TempDir dir;
    const auto file = dir / "quillmere.db";
    { DBConnectorModel create(file); }
    std::int32_t acknowledged = 100;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            plat::Log::setEcho(false);
            DBConnectorModel db(file);
            auto state = db.getGameState();
            auto big = bigState();
            state->worldModelData = big->worldModelData;
            for (;;) {
                state->userModelData->coins += 1;
                // Alternate the size, so pages are both added and freed.
                state->worldModelData->allWorlds.resize(state->userModelData->coins % 2 ? 5 : 3,
                                                        big->worldModelData->allWorlds[0]);
                if (!db.updateGameState(*state)) _exit(3);
                std::int32_t coins = state->userModelData->coins;
                if (write(channel[1], &coins, sizeof coins) != sizeof coins) _exit(4);
            }
        }
        close(channel[1]);
        // Wait for 1 to 6 saves, then kill wherever the child has got to.
        const int through = 1 + round % 6;
        for (int i = 0; i < through; ++i) {
            std::int32_t coins = 0;
            if (read(channel[0], &coins, sizeof coins) != sizeof coins) break;
            acknowledged = coins;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Saves that returned before the kill landed and whose word is still in the pipe.
        for (std::int32_t coins = 0; read(channel[0], &coins, sizeof coins) == sizeof coins;)
            acknowledged = coins;
        close(channel[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);

        plat::Log::Capture log;
        DBConnectorModel db(file);
        auto state = db.getGameState();
        EXPECT_TRUE(db.keptCopies().empty()) << log.lines().back();
        EXPECT_TRUE(db.canSave());
        auto stored = test::storedState(file);
        ASSERT_TRUE(stored.clean()) << stored.summary();
        // Every save that returned is there; the one cut short is there whole or not at all.
        const std::int32_t coins = state->userModelData->coins;
        EXPECT_GE(coins, acknowledged);
        EXPECT_LE(coins, acknowledged + 1);
        acknowledged = coins;
        const std::size_t worlds = state->worldModelData->allWorlds.size();
        EXPECT_EQ(worlds, coins % 2 ? 5u : 3u);
    }
}

}  // namespace
}  // namespace qm
