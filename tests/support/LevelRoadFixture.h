#pragma once

// A headless game for the screens and popups of a level's road: the screen manager on a stage
// of 720 x 1280, the drawn art, the fonts, the level, user, power-up and sound modules, the
// dialogs, the end screen and the level's popups, worlds of a chosen size, and a log of the
// bus events those screens raise.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules/level/model/GameEngineModel.h"
#include "modules/level/model/ScoreModel.h"
#include "modules/level/model/WorldModel.h"
#include "modules/powerup/model/PowerUpModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "modules/user/model/UserModel.h"
#include "platform/framework/Context.h"
#include "platform/testing/Harness.h"
#include "screens/ScreenBase.h"
#include "support/CorvexFakes.h"
#include "support/PipeTestSupport.h"

namespace qm::test {

class LevelRoadFixture {
  public:
    LevelRoadFixture();
    ~LevelRoadFixture();
    LevelRoadFixture(const LevelRoadFixture&) = delete;
    LevelRoadFixture& operator=(const LevelRoadFixture&) = delete;

    // Worlds 0, 1, ... with these numbers of levels (each a small solvable board).
    void makeWorlds(const std::vector<int>& levelsPerWorld);

    ScreenManager& manager();
    UserModel& user() { return context.injector().get<UserModel>(); }
    WorldModel& worlds() { return context.injector().get<WorldModel>(); }
    ScoreModel& score() { return context.injector().get<ScoreModel>(); }
    PowerUpModel& powerUps() { return context.injector().get<PowerUpModel>(); }
    GameEngineModel& engine() { return context.injector().get<GameEngineModel>(); }
    void setCoins(int coins);

    bool dispatch(plat::Event& e) { return context.dispatch(e); }
    void showPopup(const std::string& id, std::any record = {});
    void changeScreen(const std::string& name, std::any parameter, const std::string& transition);
    template <class V>
    std::shared_ptr<V> top() {
        return std::dynamic_pointer_cast<V>(manager().topPopup());
    }
    template <class V>
    std::shared_ptr<V> screen() {
        return std::dynamic_pointer_cast<V>(manager().currentScreen());
    }
    // Starts the outside-services library on fakes (with the shipped ad-location file); what the
    // game asks of the services is noted in the fakes' calls.
    qmtest::CorvexFakes& startServices();

    // Starts a level of the worlds in the engine, as the play screen does.
    void startLevel(int world, int level);

    // Runs the clock in 60 Hz frames, drawing only the last.
    void run(double ms) { harness.advance(ms); }
    // Taps the middle of a display object, as a finger would.
    void tap(const plat::DisplayObject& object);

    // Bus lines since the last clear ("CoinEvent_Add 5", "close", "pause false", ...).
    std::vector<std::string> events;
    std::vector<std::string> eventsOf(const std::vector<std::string>& prefixes) const;
    // Also log this type, described by `what`.
    void record(const std::string& type, std::function<std::string(plat::Event&)> what);

    // The PNG folder of the build (build/screens).
    static std::string pngPath(const std::string& name);

    plat::testing::Harness harness;
    std::shared_ptr<plat::Sprite> root;
    plat::Context context;
    ArtAssetModel* assets = nullptr;

  private:
    struct Services;
    std::unique_ptr<Services> _services;
    int _recordings = 0;
};

}  // namespace qm::test
