#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corvex/ad/AdManager.h"
#include "corvex/ad/MoreGameManager.h"
#include "corvex/analytics/AnalyticsManager.h"
#include "corvex/gameservices/GameServicesManager.h"
#include "corvex/rate/RateModel.h"
#include "corvex/social/Facebook.h"
#include "platform/core/EventDispatcher.h"

namespace qm {

class ConfigDataParser;
class IWinBackExtension;
namespace corvex {
class DBConnectorModel;
}

// The outside-services library's single facade. The game reaches the services only through
// its getters and hears back only through `dispatcher` and the two static callbacks
// (VungleModel::rewardFunction, Facebook::profileCallBack).
//
// init() reads the shipped ad-location configuration, starts every outside service whose
// switch is on (each on its own: one that fails to start is logged and the others go on),
// marks the library started, raises "apiManagerInitialised" and then asks for the remote copy
// of the configuration. Before the start every manager operation does nothing.
class APIManager : public plat::Trackable {
  public:
    static APIManager& instance();

    // False until a start whose configuration was read; never set back.
    static inline bool isInitialized = false;
    // The library's bus to the game; exists from program start.
    static inline plat::EventDispatcher dispatcher;

    // Returns at once; the configuration file is read on a later clock turn. Runs once: later
    // calls are ignored.
    void init();

    AdManager& adManager();
    AnalyticsManager& analyticsManager();
    GameServicesManager& gameServiceManager();
    Facebook& social();
    MoreGameManager& moreGameManager();
    RateModel& rateModel();
    // The library's own save store; nothing starts it.
    corvex::DBConnectorModel& dbManager();

    // Tests: a fresh library (not started, no pending load, no listeners on the bus, settings
    // and extensions back to their start values, the top layer emptied).
    static void resetForTests();

  private:
    APIManager();
    ~APIManager() override;
    APIManager(const APIManager&) = delete;
    APIManager& operator=(const APIManager&) = delete;

    void parserCallback(bool success);
    void startServices();
    // Runs one service's start; a failure is logged under the service's name and goes no further.
    static void startGuarded(const std::string& name, const std::function<void()>& start);
    void requestRemoteConfig();

    std::unique_ptr<AdManager> _adManager;
    std::unique_ptr<MoreGameManager> _moreGameManager;
    std::unique_ptr<GameServicesManager> _gameServiceManager;
    std::unique_ptr<Facebook> _social;
    std::unique_ptr<RateModel> _rateModel;
    std::unique_ptr<IWinBackExtension> _winBack;
    std::unique_ptr<ConfigDataParser> _localParser;
    std::unique_ptr<ConfigDataParser> _remoteParser;
    bool _initCalled = false;
};

}  // namespace qm
