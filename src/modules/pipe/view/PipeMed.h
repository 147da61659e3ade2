#pragma once

#include <cstdint>

#include "modules/pipe/view/PipeBaseVC.h"
#include "platform/framework/Mediator.h"

namespace plat {
class TouchEvent;
}

namespace qm {

class PipeEvent;
class PipeFilledEvent;
class GameEngineTimerEvent;
class UnlockWorldEvent;

// Play-mode mediator of every piece (play screen and world map): taps become quarter turns, the
// engine's pipe events become calls on the piece, and the piece's reports go back on the bus.
// Whether the piece answers taps is whether its tap listener is on.
class PipeMed : public plat::MediatorOf<PipeBaseVC> {
  public:
    // What a world gate asks for its world when the stars do not suffice.
    static constexpr std::uint32_t WORLD_UNLOCK_COIN_AMOUNT = 80;

    void onRegister() override;

    bool answersTaps() const;

  private:
    void setTaps(bool on);
    void onTouch(plat::TouchEvent& e);

    // The piece's reports.
    void onStartedToFill(plat::Event& e);
    void onFilled(PipeFilledEvent& e);
    void onRotated(plat::Event& e);
    void onEmpty(plat::Event& e);
    void onStarParticle(plat::Event& e);
    void onUnlockClicked(plat::Event& e);
    void onAddCoin(plat::Event& e);

    // The bus.
    void onFillPipe(PipeEvent& e);
    void onLockAll(plat::Event& e);
    void onEndNodeFound(plat::Event& e);
    void onSelectModeActivated(plat::Event& e);
    void onSelectModeDeactivated(plat::Event& e);
    void onEmptyPipe(PipeEvent& e);
    void onStartHurry(PipeEvent& e);
    void onStartWiggle(PipeEvent& e);
    void onCyanAnim(PipeEvent& e);
    void onExplode(PipeEvent& e);
    void onAddReward(plat::Event& e);
    void onStartAnim(plat::Event& e);
    void onHurryStop(plat::Event& e);
    void onPipesExploded(plat::Event& e);
    void onLevelComplete(plat::Event& e);
    void onUpdateTime(GameEngineTimerEvent& e);
    void onWorldUnlocked(UnlockWorldEvent& e);

    bool isMine(const PipeEvent& e) const;
    void stopValve();
    void starBurst(double x, double y);
};

}  // namespace qm
