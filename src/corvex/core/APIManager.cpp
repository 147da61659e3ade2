#include "corvex/core/APIManager.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "corvex/ad/AdManager.h"
#include "corvex/analytics/AnalyticsManager.h"
#include "corvex/core/CorvexConfig.h"
#include "corvex/core/events/ApiManagerEvent.h"
#include "corvex/gameservices/GameServicesManager.h"
#include "corvex/social/Facebook.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace qm {

namespace {

APIManager* g_instance = nullptr;

std::string applicationFolder() {
    if (const char* dir = std::getenv("QUILLMERE_APP_DIR"); dir && *dir) return dir;
    return "app";
}

}  // namespace

APIManager& APIManager::instance() {
    // Never destroyed: late callers at exit still find a (silent) library.
    if (!g_instance) g_instance = new APIManager();
    return *g_instance;
}

APIManager::APIManager()
    : _adManager(std::make_unique<AdManager>()),
      _analyticsManager(std::make_unique<AnalyticsManager>()),
      _gameServiceManager(std::make_unique<GameServicesManager>()),
      _social(std::make_unique<Facebook>()) {}

APIManager::~APIManager() {
    if (_pendingRead) plat::Clock::main().cancel(_pendingRead);
}

AdManager& APIManager::adManager() {
    return *_adManager;
}
AnalyticsManager& APIManager::analyticsManager() {
    return *_analyticsManager;
}
GameServicesManager& APIManager::gameServiceManager() {
    return *_gameServiceManager;
}
Facebook& APIManager::social() {
    return *_social;
}

void APIManager::init() {
    if (_initCalled) {
        plat::Log::line("APIManager.init() called again; ignored");
        return;
    }
    _initCalled = true;
    // Even a local read completes on a later turn, as it would on the device.
    _pendingRead = plat::Clock::main().callLater(0, [this] {
        _pendingRead = 0;
        parserCallback(readLocalConfig());
    });
}

bool APIManager::readLocalConfig() {
    std::ifstream in(applicationFolder() + "/" + CorvexConfig::JSON_LOCAL_URL, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    return !parsed.is_discarded() && parsed.is_object();
}

void APIManager::parserCallback(bool success) {
    if (success) {
        plat::Log::line("Corvex json successfully parsed!");
        // The outside services (social, ads, analytics, game service, rate prompt) are not
        // part of this build; nothing to start.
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
}

}  // namespace qm
