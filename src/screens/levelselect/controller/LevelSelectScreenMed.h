#pragma once

#include <cstdint>
#include <memory>

#include "modules/pipe/view/PipeBaseVC.h"
#include "platform/framework/Mediator.h"
#include "screens/levelselect/model/LevelSelectTileDataVO.h"

namespace qm {

class LevelClickedEvent;
class LevelSelectScreenVC;
class PipeLevelVC;
class UnlockWorldEvent;

// The world map's water chain. At registration the part of the path filled on earlier visits
// fills at once (up to the node the water stood at last time); after the entry transition the
// progress since then runs animated, piece after piece, up to the next playable level or the
// gate of the next locked world. Reached level nodes show their stars and open the level start
// popup on a tap; opening a world at its gate lets the water run on.
class LevelSelectScreenMed : public plat::MediatorOf<LevelSelectScreenVC> {
  public:
    static constexpr double FISH_INDICATOR_DELAY = 1;
    static constexpr double DIVIDER_DELAY = 1.1;

    void onRegister() override;
    void onRemove() override;

    // A world was opened: the chain resumes behind its gate once the gate has filled.
    void unlocked(UnlockWorldEvent& e);

    // Whether the water rests at the level node (w, l): it is at or past the last unlocked level
    // (world and level compared each on its own) and not the finished last level of its world.
    static bool stopsAt(int w, int l, int unlockedWorld, int unlockedLevel, int levelCount, bool finished);

    // The chain's state, for tests.
    int position() const { return i; }
    int stopPosition() const { return lastUnlockedPipeIndex; }
    bool resumes() const { return willResume; }

  private:
    void onBack(plat::Event& e);
    void onEnterScene(plat::Event& e);
    void onPipeFilled(plat::Event& e);
    void onLevelClicked(LevelClickedEvent& e);

    // Runs the chain from position i for as long as fills report at once.
    void fillPipes();
    // One position; false when the chain rests or is over.
    bool fillStep();
    void reachLevel(PipeLevelVC& level, bool& isPrev);
    void reachGate();
    bool isStop(int world, int level);
    void showFishIndicatorLater(const PipeBaseVCPtr& level);
    void readPointers();
    bool mapGone() const;

    int i = 0;
    int prevFilledWorldId = -1, prevFilledLevelId = -1;
    int lastUnlockedWorldId = 0, lastUnlockedLevelId = 0;
    bool isPrevFilledLevelFinded = false;
    bool willResume = true;
    bool isNotEnteredScene = true;
    int lastUnlockedPipeIndex = -1;
    bool _isForceScrollSetted = false;
    bool _isForceBusterSetted = false;
    std::weak_ptr<PipeBaseVC> _previousFishIndicatorPipe;
    PipeBaseVCPtr pipeView;
    std::shared_ptr<LevelSelectTileDataVO> pipeData;

    bool _running = false;  // inside the chain's loop
    bool _again = false;    // a report inside the loop asked for the next position
};

}  // namespace qm
