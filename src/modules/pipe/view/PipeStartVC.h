#pragma once

#include "modules/pipe/view/PipeBaseVC.h"

namespace qm {

// Start pipe (code 4). Takes water through any side (its one clip is filed under all four);
// before an animated fill it turns its valve twice, and it jitters the valve while the level
// clock runs out.
class PipeStartVC : public PipeBaseVC {
  public:
    ~PipeStartVC() override;

    void initialize(IAssetModel& assetModel) override;
    void playForward(int realDirection, bool instantFill = false) override;
    void emptyPipe(int realDirection) override;
    void cyanAnim(int realDir) override;
    void dispose() override;

    void valveAnim(bool active = true);
    bool isValveAnimActive() const { return _valveAnimActive; }
    // Null once the valve has been thrown off.
    const plat::ImagePtr& valve() const { return _valve; }

  private:
    void releaseValve();

    plat::ImagePtr _valve;
    std::weak_ptr<plat::Image> _thrownValve;
    bool _valveAnimActive = false;
};

}  // namespace qm
