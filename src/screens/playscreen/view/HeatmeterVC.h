#pragma once

#include <array>
#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"

namespace qm {

class IAssetModel;

// How much of the level's time is left: a coloured bar whose indicator walks from the right end
// (all the time left) to the left, and three stars at the star marks. A star empties, with a
// copy flying off the screen, when the percentage falls below its mark; a star pulses while the
// percentage is just above its mark.
class HeatmeterVC : public plat::Sprite {
  public:
    HeatmeterVC();
    ~HeatmeterVC() override;

    void addContent(IAssetModel& assetModel);
    // The marks of stars 1 to 3, in percent; the stars move there and fade in.
    void updateStarPos(int first, int second, int third);
    void updatePercentage(int per, bool force = false);
    void dispose() override;

    // State, for the play screen's tests.
    int prevPer() const { return _prevPer; }
    int newIndicatorX = 0;
    bool isScaleEffectActive = false;
    bool isStarFull(int star) const { return _starFull[static_cast<std::size_t>(star)]; }
    const plat::ImagePtr& star(int index) const { return _stars[static_cast<std::size_t>(index)]; }
    const plat::ImagePtr& indicator() const { return _indicator; }
    const plat::ImagePtr& bar() const { return _bar; }
    const plat::QuadPtr& shadow() const { return _shadow; }
    const plat::QuadPtr& greenQuad() const { return _greenQuad; }
    const plat::ImagePtr& frame() const { return _frame; }
    int scaleUpDownCounter() const { return _scaleUpDownCounter; }

  private:
    double indicatorXFor(int per) const;
    void followIndicator();
    void removeHighlight();
    void showStar(int star, bool full);
    void starLose(int star);
    void flyOff(const plat::Image& star);
    void scaleUpDownEffect(bool isActive, int star);
    void beat(int star);

    IAssetModel* _assetModel = nullptr;
    plat::ImagePtr _bar;
    plat::QuadPtr _shadow;
    std::array<plat::ImagePtr, 3> _stars;
    std::array<bool, 3> _starFull{true, true, true};
    plat::ImagePtr _indicator;
    plat::QuadPtr _greenQuad;
    plat::ImagePtr _frame;
    plat::TexturePtr _fullTexture, _emptyTexture;
    int _firstMin = 0, _secondMin = 0, _thirdMin = 0;
    int _prevPer = 0;
    int _scaleUpDownCounter = 0;
    int _pulsingStar = -1;
};

}  // namespace qm
