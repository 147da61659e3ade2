// The real game on a save store that refuses writes: the player is told at the main menu, once
// per cause, plays on, and the next save that can reach the file stores the game.
#include "modules/db/model/SaveNoticeModel.h"

#include <gtest/gtest.h>

#include "controls/StateButton.h"
#include "modules/db/SaveTestSupport.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/db/model/DBConnectorModel.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "modules/user/model/UserModel.h"
#include "platform/core/Log.h"
#include "screens/mainmenu/view/MainMenuVC.h"
#include "screens/popups/alert/view/PopupAlertVC.h"
#include "support/GameLaunch.h"

using namespace qm;
using namespace qmtest;

namespace {

struct Refusal {
    const char* what;
    SaveFailure cause;
    // Makes the store refuse, then lets it write again.
    std::function<void(SqlConnection&)> refuse, allow;
};

std::int64_t pageCount(SqlConnection& db) {
    auto pages = db.prepare("PRAGMA page_count");
    return pages && pages->nextRow() ? pages->columnInt(0) : 0;
}

TEST(SaveNoticeModel, ASaveStoreThatRefusesIsToldOnceAtTheMainMenuAndTheGameSavesWhenItCan) {
    const Refusal refusals[] = {
        {"read-only", SaveFailure::ReadOnly, [](SqlConnection& db) { db.exec("PRAGMA query_only = 1"); },
         [](SqlConnection& db) { db.exec("PRAGMA query_only = 0"); }},
        // No room to grow: the level file taken over into the save makes it much larger.
        {"disk full", SaveFailure::DiskFull,
         [](SqlConnection& db) { db.exec("PRAGMA max_page_count = " + std::to_string(pageCount(db))); },
         [](SqlConnection& db) { db.exec("PRAGMA max_page_count = 1000000"); }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        TempDir storage;
        std::shared_ptr<DBConnectorModel> store;
        GameLaunch::Options options;
        options.storage = storage.path();
        options.beforeStartup = [&](GameContext& context) {
            store = std::make_shared<DBConnectorModel>(storage / GameConfig::DB_NAME);
            r.refuse(*store->proxyData().connection);
            context.injector().mapValue<DBConnectorModel>(store);
        };
        plat::Log::Capture log;
        GameLaunch game(options);
        ASSERT_TRUE(game.harness->ok());
        game.harness->advance(3000);
        ScreenManager& screens = *game.context().injector().get<ScreenManagerModel>().manager;
        ASSERT_NE(std::dynamic_pointer_cast<MainMenuVC>(screens.displayedScreen()), nullptr);
        EXPECT_EQ(store->lastFailure(), r.cause);
        ASSERT_EQ(screens.popupCount(), 1u);
        auto alert = std::dynamic_pointer_cast<PopupAlertVC>(screens.topPopup());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->data()->header, SaveNoticeModel::HEADER);
        EXPECT_EQ(alert->data()->alert, SaveNoticeModel::message(r.cause));
        EXPECT_NE(alert->data()->alert.find("could not be saved"), std::string::npos);

        // More failures of the same cause, before and after Ok: nothing more is shown.
        DbEvent save(DbEvent::SAVE_GAME);
        GameConfig::dispatch(save);
        EXPECT_EQ(screens.popupCount(), 1u);
        alert->okButton()->trigger();
        game.harness->advance(1000);
        GameConfig::dispatch(save);
        game.harness->advance(1000);
        EXPECT_EQ(screens.popupCount(), 0u);

        // The game went on; once the file takes writes the next save stores what is live.
        UserModel& user = game.context().injector().get<UserModel>();
        user.addCoins(3);
        r.allow(*store->proxyData().connection);
        GameConfig::dispatch(save);
        EXPECT_EQ(store->lastFailure(), SaveFailure::None);
        auto stored = test::storedState(storage / GameConfig::DB_NAME);
        ASSERT_TRUE(stored.clean()) << stored.summary();
        EXPECT_EQ(stored.state->userModelData->coins, 103);
        EXPECT_GT(stored.state->worldModelData->version, 0) << "the level file is in the save";
        EXPECT_EQ(screens.popupCount(), 0u);
    }
}

}  // namespace
