#pragma once

#include <string>

#include "modules/pipe/view/PipeBaseVC.h"

namespace plat {
class TouchEvent;
}

namespace qm {

// The world map's level node (code 10): a pipe on the map's water path, entered through its
// local left or right side, with the level's number, its stars, a perfect mark, a lock and the
// fish indicator. Reached by an animated fill it plays its unlock effect and answers taps only
// afterwards; reached at once it answers them at once.
class PipeLevelVC : public PipeBaseVC {
  public:
    static inline const std::string LEVEL_CLICKED = "PipeLevelVC_levelClicked";
    // From the fill clip's end: the lock flies off, and taps count once the number has faded in.
    static constexpr double LOCK_FLY_AT = 0.9;
    static constexpr double TAPS_AT = 1.9;

    ~PipeLevelVC() override;

    void addLevelInfo(int worldId, int levelId);
    void initialize(IAssetModel& assetModel) override;
    void addStar(int starCount);
    void addPerfect();
    void addFishIndicator();
    void removeFishIndicator();
    void playForward(int realDirection, bool instantFill = false) override;
    void addClickListener();
    void rotate(plat::DisplayObject& display, double time);
    void addTextInput() override;
    void dispose() override;

    int worldId = 0;
    int levelId = 0;
    bool isFirstUnlocked = false;

    bool answersTaps() const { return _answersTaps; }
    const plat::ImagePtr& starImage() const { return _starImage; }
    const plat::ImagePtr& lock() const { return _lock; }
    const plat::ImagePtr& godRays() const { return _godRays; }
    const plat::ImagePtr& fishIndicator() const { return _fishIndicator; }
    const plat::ImagePtr& fishIndicatorText() const { return _fishIndicatorText; }
    const plat::ImagePtr& perfectImage() const { return _perfectImage; }

  protected:
    void onAnimComplete(int realDirection) override;

  private:
    void unlockEffect();
    void flyLock();
    void onTouch(plat::TouchEvent& e);
    void releaseLock();

    int _worldId = 0;
    int _levelId = 0;
    plat::TexturePtr _levelStar1, _levelStar2, _levelStar3;
    plat::ImagePtr _starImage;
    plat::ImagePtr _lock;
    plat::ImagePtr _godRays;
    plat::ImagePtr _fishIndicator;
    plat::ImagePtr _fishIndicatorText;
    plat::ImagePtr _perfectImage;
    bool _answersTaps = false;
};

}  // namespace qm
