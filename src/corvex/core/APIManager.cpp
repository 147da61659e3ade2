#include "corvex/core/APIManager.h"

#include <exception>
#include <stdexcept>

#include "corvex/ad/ChartboostModel.h"
#include "corvex/ad/GoogleAdModel.h"
#include "corvex/ad/VungleModel.h"
#include "corvex/analytics/AnalyticsList.h"
#include "corvex/analytics/FlurryAnalyticModel.h"
#include "corvex/analytics/GameAnalyticModel.h"
#include "corvex/analytics/GoogleAnalyticsModel.h"
#include "corvex/core/CorvexConfig.h"
#include "corvex/core/CorvexExtensions.h"
#include "corvex/core/DebugConsole.h"
#include "corvex/core/config/ConfigDataParser.h"
#include "corvex/core/events/ApiManagerEvent.h"
#include "corvex/core/view/CorvexOverlay.h"
#include "corvex/db/DBConnectorModel.h"
#include "corvex/gameservices/GooglePlayGameServiceModel.h"
#include "corvex/winback/IWinBackExtension.h"
#include "platform/core/Log.h"

namespace qm {

namespace {

APIManager* g_instance = nullptr;

}  // namespace

APIManager& APIManager::instance() {
    // Never destroyed: late callers at exit still find a (silent) library.
    if (!g_instance) g_instance = new APIManager();
    return *g_instance;
}

APIManager::APIManager()
    : _adManager(std::make_unique<AdManager>()),
      _moreGameManager(std::make_unique<MoreGameManager>()),
      _gameServiceManager(std::make_unique<GameServicesManager>()),
      _social(std::make_unique<Facebook>()),
      _rateModel(std::make_unique<RateModel>()) {}

APIManager::~APIManager() = default;

AdManager& APIManager::adManager() {
    return *_adManager;
}
AnalyticsManager& APIManager::analyticsManager() {
    return AnalyticsManager::instance();
}
GameServicesManager& APIManager::gameServiceManager() {
    return *_gameServiceManager;
}
Facebook& APIManager::social() {
    return *_social;
}
MoreGameManager& APIManager::moreGameManager() {
    return *_moreGameManager;
}
RateModel& APIManager::rateModel() {
    return *_rateModel;
}
corvex::DBConnectorModel& APIManager::dbManager() {
    return corvex::DBConnectorModel::instance();
}

void APIManager::init() {
    if (_initCalled) {
        plat::Log::line("APIManager.init() called again; ignored");
        return;
    }
    _initCalled = true;
    CorvexConfig::loadSettings();
    // Even a local read completes on a later frame, never inside this call.
    _localParser = std::make_unique<ConfigDataParser>();
    _localParser->loadJSON(CorvexConfig::JSON_LOCAL_URL, [this](bool success) { parserCallback(success); });
}

void APIManager::parserCallback(bool success) {
    if (success) {
        plat::Log::line("Corvex json successfully parsed!");
        startServices();
        DebugConsole::write("Corvex started on " + CorvexConfig::platform);
        isInitialized = true;
        // The game's handlers run to their end here, before the remote copy is asked for.
        ApiManagerEvent e(ApiManagerEvent::API_MANAGER_INITIALIZED);
        dispatcher.dispatchEvent(e);
    } else {
        plat::Log::line("not success");
    }
    requestRemoteConfig();
}

void APIManager::startGuarded(const std::string& name, const std::function<void()>& start) {
    try {
        start();
    } catch (const std::exception& e) {
        plat::Log::line("Corvex: " + name + " did not start (" + e.what() + "); the other services go on");
    } catch (...) {
        plat::Log::line("Corvex: " + name + " did not start; the other services go on");
    }
}

void APIManager::startServices() {
    CorvexExtensions& ext = CorvexExtensions::current();
    using X = CorvexExtensions;
    if (CorvexConfig::FACEBOOK_ENABLED)
        startGuarded("social network", [&] {
            _social->setExtension(X::make(ext.social));
            _social->init();
        });
    if (CorvexConfig::ADMOB_ENABLED)
        startGuarded("admob", [&] {
            _adManager->registerModel("admob", std::make_shared<GoogleAdModel>(X::make(ext.banner)));
        });
    if (CorvexConfig::VUNGLE_ENABLED)
        startGuarded("vungle", [&] {
            _adManager->registerModel("vungle", std::make_shared<VungleModel>(X::make(ext.video)));
        });
    if (CorvexConfig::CHARTBOOST_ENABLED) {
        // One model for both: its second start does nothing.
        auto chartboost = std::make_shared<ChartboostModel>(X::make(ext.chartboost));
        startGuarded("chartboost", [&] { _adManager->registerModel("chartboost", chartboost); });
        startGuarded("chartboost more games",
                     [&] { _moreGameManager->registerModel("chartboost", chartboost); });
    }
    AnalyticsManager& analytics = analyticsManager();
    if (CorvexConfig::GAME_ANALYTICS_ENABLED)
        startGuarded(AnalyticsList::GAME_ANALYTICS, [&] {
            analytics.registerModel(AnalyticsList::GAME_ANALYTICS,
                                    std::make_shared<GameAnalyticModel>(X::make(ext.gameAnalytics)));
        });
    if (CorvexConfig::GOOGLE_ANALYTICS_ENABLED)
        startGuarded(AnalyticsList::GOOGLE_ANALYTICS, [&] {
            analytics.registerModel(AnalyticsList::GOOGLE_ANALYTICS,
                                    std::make_shared<GoogleAnalyticsModel>(X::make(ext.webAnalytics)));
        });
    if (CorvexConfig::FLURRY_ENABLED)
        startGuarded(AnalyticsList::FLURRY, [&] {
            analytics.registerModel(AnalyticsList::FLURRY,
                                    std::make_shared<FlurryAnalyticModel>(X::make(ext.flurry)));
        });
    if (CorvexConfig::GAME_SERVICES_ENABLED)
        startGuarded("game services", [&] {
            // Under the platform the manager asks for, so the game finds it.
            _gameServiceManager->registerModel(
                CorvexConfig::platform,
                std::make_shared<GooglePlayGameServiceModel>(X::make(ext.gameServices)));
        });
    if (CorvexConfig::RATE_ENABLED)
        startGuarded("rate prompt", [&] {
            _rateModel->setExtension(X::make(ext.rate));
            _rateModel->init();
            _rateModel->AppLaunch();
        });
    if (CorvexConfig::WIN_BACK_ENABLED)
        startGuarded("win-back", [&] {
            auto winBack = X::make(ext.winBack);
            if (!winBack) throw std::runtime_error("no win-back extension on this device");
            winBack->init();
            winBack->setUserSegment("default");
            _winBack = std::move(winBack);
        });
}

void APIManager::requestRemoteConfig() {
    _remoteParser = std::make_unique<ConfigDataParser>();
    _remoteParser->loadRemoteJSON(CorvexConfig::JSON_INTERNET_URL, [](bool success) {
        plat::Log::line(std::string("is adData loaded from url : ") + (success ? "true" : "false"));
    });
}

void APIManager::resetForTests() {
    if (g_instance) {
        delete g_instance;
        g_instance = nullptr;
    }
    isInitialized = false;
    dispatcher.removeAllListeners();
    AnalyticsManager::instance().unregisterAll();
    CorvexConfig::resetForTests();
    CorvexExtensions::current() = CorvexExtensions::localStandIns();
    ConfigDataParser::remoteOptions = ConfigDataParser::defaultRemoteOptions();
    corvex::DBConnectorModel::resetForTests();
    CorvexOverlay::reset();
}

}  // namespace qm
