#pragma once

#include <any>
#include <string>

#include "corvex/social/WallPostDataVO.h"
#include "platform/core/ValueEvent.h"
#include "platform/framework/Mediator.h"

namespace qm {

class EndScreenVC;
class UserModel;

// Writes the run's result into the player's data once, as the screen is created (high score,
// stars, perfect flag, finished flag, coins, the next level's opening and the save, in one
// commit, unless the play screen has already written it; then the score submission), schedules
// the star bursts, and turns the view's buttons into screen changes and shares.
class EndScreenMed : public plat::MediatorOf<EndScreenVC> {
  public:
    void onRegister() override;
    void onRemove() override;

    // The shares of a level's stored high score.
    static WallPostDataVO wallPostFor(int highScore);
    static std::string tweetFor(int highScore);

  private:
    void writeResult(bool next);
    void scheduleStarBursts();
    void cancelStarBursts();
    void changeScreen(const std::string& screenName, std::any parameter = {});

    void onNextClicked(plat::Event& e);
    void onLevelSelectClicked(plat::Event& e);
    void onMenuClicked(plat::Event& e);
    void onRestartClicked(plat::Event& e);
    void onFacebookClick(plat::Event& e);
    void onTwitterClick(plat::Event& e);
    void onNewHighScore(plat::ValueEvent<int>& e);

    UserModel& userModel();
};

}  // namespace qm
