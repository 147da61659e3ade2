#include "corvex/core/APIManager.h"

#include <nlohmann/json.hpp>

#include "corvex/ad/AdManager.h"
#include "corvex/analytics/AnalyticsManager.h"
#include "corvex/core/CorvexConfig.h"
#include "corvex/core/events/ApiManagerEvent.h"
#include "corvex/gameservices/GameServicesManager.h"
#include "corvex/social/Facebook.h"
#include "platform/core/Log.h"
#include "platform/io/FileLoader.h"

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
      _gameServiceManager(std::make_unique<GameServicesManager>()),
      _social(std::make_unique<Facebook>()),
      _moreGameManager(std::make_unique<MoreGameManager>()),
      _rateModel(std::make_unique<RateModel>()) {}

APIManager::~APIManager() {
    if (_pendingRead) plat::FileLoader::main().cancel(_pendingRead);
}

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

void APIManager::init() {
    if (_initCalled) {
        plat::Log::line("APIManager.init() called again; ignored");
        return;
    }
    _initCalled = true;
    // Even a local read completes on a later frame, never inside this call.
    _pendingRead = plat::FileLoader::main().read(
        CorvexConfig::JSON_LOCAL_URL,
        [this](plat::FileResult& result) {
            _pendingRead = 0;
            parserCallback(isValidConfig(result));
        },
        this);
}

bool APIManager::isValidConfig(const plat::FileResult& result) {
    if (!result.ok) {
        plat::Log::line("Corvex json not read: " + result.error);
        return false;
    }
    nlohmann::json parsed = nlohmann::json::parse(result.text(), nullptr, false);
    return !parsed.is_discarded() && parsed.is_object();
}

void APIManager::parserCallback(bool success) {
    if (success) {
        plat::Log::line("Corvex json successfully parsed!");
        // The outside services (social, ads, analytics, game service) are not part of this
        // build; only the rate prompt's stand-in is created.
        _rateModel->init();
        _rateModel->AppLaunch();
        isInitialized = true;
        ApiManagerEvent e(ApiManagerEvent::API_MANAGER_INITIALIZED);
        dispatcher.dispatchEvent(e);
    } else {
        plat::Log::line("not success");
    }
    requestRemoteConfig();
}

void APIManager::requestRemoteConfig() {
    plat::Log::line("APIManager: remote configuration not fetched (no configuration host in this build)");
}

void APIManager::resetForTests() {
    if (g_instance) {
        delete g_instance;
        g_instance = nullptr;
    }
    isInitialized = false;
    dispatcher.removeAllListeners();
    AnalyticsManager::instance().unregisterAll();
}

}  // namespace qm
