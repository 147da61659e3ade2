#pragma once

#include <cstdint>
#include <string>

#include "modules/pipe/view/PipeBaseVC.h"
#include "platform/display/Quad.h"

namespace plat {
class TouchEvent;
}

namespace qm {

// The world map's gate (code 11): a glass bottle in front of a world's first level. Its water
// rises to the share of the needed stars the player holds; while the world is locked it shows a
// tappable pointer, and when the world opens it fills up and lets the map's water run on.
class PipeWorldUnlockVC : public PipeBaseVC {
  public:
    static inline const std::string UNLOCK_CLICKED = "PipeWorldUnlockVC_unlockClicked";
    static constexpr double FULL = 120;  // water height of a full bottle

    void initialize(IAssetModel& assetModel) override;
    void updateStarAndCoin(int userStars, std::uint32_t coinAmount);
    void playForward(int realDirection, bool instantFill = false) override;
    void addUnlockPop();
    void unlocked();
    void addTextInput() override;

    int totalStar = 0;
    int worldId = 0;
    std::uint32_t coinAmount = 200;

    int userStars() const { return _userStars; }
    double waterHeight() const { return _water ? _water->scaleY() : 0; }
    // The height an animated fill rises to.
    double targetHeight() const;
    const plat::QuadPtr& water() const { return _water; }
    const plat::ImagePtr& topGlow() const { return _tGlow; }
    const plat::ImagePtr& bottomGlow() const { return _bGlow; }
    const plat::TextFieldPtr& worldLabel() const { return _worldTf; }
    const plat::TextFieldPtr& countLabel() const { return _coinTf; }
    const plat::ImagePtr& star() const { return _star; }
    const plat::SpritePtr& unlockContainer() const { return _unlockContainer; }
    const plat::ImagePtr& unlockImage() const { return _unlockImage; }
    const plat::ImagePtr& unlockImageText() const { return _unlockImageText; }

  private:
    void riseTo(double height, double seconds, double delay, bool report);
    void onWaterStep();
    void dropLabels();
    void onPointerTouch(plat::TouchEvent& e);

    int _userStars = 0;
    int _realDirection = 0;
    bool _hasFilled = false;
    plat::TextFieldPtr _worldTf, _coinTf;
    plat::ImagePtr _star, _shine;
    plat::QuadPtr _water;
    plat::ImagePtr _tGlow, _bGlow;
    plat::SpritePtr _unlockContainer;
    plat::ImagePtr _unlockImage, _unlockImageText;
};

}  // namespace qm
