#pragma once

#include "platform/framework/Mediator.h"

namespace qm {

class MainMenuVC;

// The main menu's mediator. On the first visit it waits for the permanent assets, then ends the
// start-up (start-up pictures off, star texture, the theme); on later visits the menu builds at
// once. PLAY plays the intro once, then leads to the world map.
class MainMenuMed : public plat::MediatorOf<MainMenuVC> {
  public:
    void onRegister() override;

    // The answer of the difficulty dialog (which nothing opens).
    void onDifficultyAnswer(bool isHard);

  private:
    void onPermanentAssetsLoaded(plat::Event& e);
    void onPlay(plat::Event& e);
    void onSettings(plat::Event& e);
    void onIntroClosed(plat::Event& e);
    void onEditor(plat::Event& e);
    void onMapEditor(plat::Event& e);

    void removeStartUpImages();
    void changeScreen(const std::string& screenName);
    void playSound(const std::string& soundName, unsigned loop);
};

}  // namespace qm
