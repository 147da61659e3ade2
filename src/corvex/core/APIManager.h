#pragma once

#include <memory>
#include <optional>
#include <string>

#include "corvex/ad/AdManager.h"
#include "corvex/ad/MoreGameManager.h"
#include "corvex/analytics/AnalyticsManager.h"
#include "corvex/gameservices/GameServicesManager.h"
#include "corvex/social/Facebook.h"
#include "corvex/social/RateModel.h"
#include "platform/core/EventDispatcher.h"

namespace plat {
struct FileResult;
}

namespace qm {

// The outside-services library's single facade. The game reaches the services only through
// its getters and hears back only through `dispatcher` and the two static callbacks
// (VungleModel::rewardFunction, Facebook::profileCallBack).
//
// In this build no outside service is wired in: init() reads the local configuration and
// announces the start. Before the start every manager operation does nothing; after it the ad
// and game-service operations are logged no-ops and analytics goes to whichever analytics
// services are registered (none yet).
class APIManager : public plat::Trackable {
  public:
    static APIManager& instance();

    // False until a start whose configuration was read; never set back.
    static inline bool isInitialized = false;
    // The library's bus to the game; exists from program start.
    static inline plat::EventDispatcher dispatcher;

    // Returns at once; the configuration file is read on a later clock turn. On success the
    // library counts as started and "apiManagerInitialised" is raised on `dispatcher`; on
    // failure only a debug line is written. Either way the remote copy is asked for last.
    void init();

    AdManager& adManager();
    AnalyticsManager& analyticsManager();
    GameServicesManager& gameServiceManager();
    Facebook& social();
    MoreGameManager& moreGameManager();
    RateModel& rateModel();

    // Tests: a fresh library (not started, no pending read, no listeners on the bus).
    static void resetForTests();

  private:
    APIManager();
    ~APIManager() override;
    APIManager(const APIManager&) = delete;
    APIManager& operator=(const APIManager&) = delete;

    static bool isValidConfig(const plat::FileResult& result);
    void parserCallback(bool success);
    void requestRemoteConfig();

    std::unique_ptr<AdManager> _adManager;
    std::unique_ptr<GameServicesManager> _gameServiceManager;
    std::unique_ptr<Facebook> _social;
    std::unique_ptr<MoreGameManager> _moreGameManager;
    std::unique_ptr<RateModel> _rateModel;
    std::uint64_t _pendingRead = 0;
    bool _initCalled = false;
};

}  // namespace qm
