// The real game started headless on an empty storage folder, with the shipped content and the
// library's local stand-ins: the library starts once, and the analytics sinks hear the screen
// changes that come after its start.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "corvex/analytics/extension/LocalGameAnalyticsClient.h"
#include "corvex/analytics/extension/LocalWebAnalyticsTracker.h"
#include "corvex/core/events/ApiManagerEvent.h"
#include "corvex/core/view/CorvexOverlay.h"
#include "corvex/core/view/StandInDialogVC.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "screens/transitions/ScreenTransition.h"
#include "support/GameLaunch.h"

using namespace qm;
using namespace qmtest;

namespace {

std::vector<nlohmann::json> sink(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

bool has(const std::vector<nlohmann::json>& lines, const nlohmann::json& fields) {
    return std::any_of(lines.begin(), lines.end(), [&](const nlohmann::json& line) {
        for (auto& [key, value] : fields.items())
            if (!line.contains(key) || line[key] != value) return false;
        return true;
    });
}

TEST(RealApplication, TheLibraryStartsOnceAndItsSinksHearTheMainMenuAfterIt) {
    int notices = 0;
    GameLaunch::Options options;
    options.beforeLibrary = [&notices] {
        APIManager::dispatcher.addEventListener(ApiManagerEvent::API_MANAGER_INITIALIZED,
                                                plat::ListenerKey::named(&notices, "api"),
                                                [&notices](plat::Event&) { ++notices; });
    };
    GameLaunch game(options);
    ASSERT_TRUE(game.harness->ok());
    game.harness->advance(3000);
    ASSERT_TRUE(APIManager::isInitialized);
    EXPECT_EQ(notices, 1);
    const auto design = game.storagePath / LocalGameAnalyticsClient::FILE_NAME;
    const auto web = game.storagePath / LocalWebAnalyticsTracker::FILE_NAME;
    // The start-up's own main menu came before the library: it was sent nowhere.
    EXPECT_FALSE(std::filesystem::exists(design));
    EXPECT_FALSE(std::filesystem::exists(web));
    // A first run: the game service asks the player to sign in, over everything else.
    auto& layer = CorvexOverlay::layer();
    ASSERT_EQ(layer.numChildren(), 1);
    auto* signIn = dynamic_cast<StandInDialogVC*>(layer.getChildAt(0).get());
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->title(), "Play Games");
    plat::Stage& stage = game.harness->stage();
    EXPECT_EQ(stage.getChildAt(stage.numChildren() - 1).get(), &layer);

    // Back to the main menu: its screen change and its screen view are sent now.
    ASSERT_TRUE(game.context().injector().get<ScreenManagerModel>().isRegistered(ScreenList::MAIN_MENU));
    ScreenChangeEvent menu(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::MAIN_MENU,
                           ScreenTransition::INSTANT);
    GameConfig::dispatch(menu);
    game.harness->advance(1500);

    const auto designLines = sink(design), webLines = sink(web);
    EXPECT_TRUE(has(designLines,
                    {{"category", "design"}, {"eventId", "MainMenu"}, {"value", 1}, {"build", "2.0.6"}}));
    EXPECT_TRUE(
        has(webLines, {{"hit", "event"}, {"category", "Screen"}, {"action", "MainMenu"}, {"value", 1}}));
    EXPECT_TRUE(has(webLines, {{"hit", "screenview"}, {"screen", "MainMenu"}}));
    for (const auto& line : designLines) EXPECT_FALSE(line.is_discarded());
    for (const auto& line : webLines) EXPECT_FALSE(line.is_discarded());
    EXPECT_EQ(notices, 1);
}

}  // namespace
