#pragma once

#include "modules/pipe/view/PipeBaseVC.h"
#include "platform/framework/Mediator.h"
#include "platform/geom/Geometry.h"

namespace plat {
class TouchEvent;
}

namespace qm {

class PipeEvent;
class PipeFilledEvent;

// Editor-mode mediator of every piece: a tap turns the piece, a drag of more than 10 pixels
// hands it to the editor screen, the chain icon toggles the lock, and the input switch shows or
// hides the text inputs. Fills are reported to the engine as in play (the path preview).
class PipeDesignMed : public plat::MediatorOf<PipeBaseVC> {
  public:
    static constexpr int DRAG_DISTANCE = 10;

    void onRegister() override;
    void onRemove() override;

    bool answersTaps() const;

  private:
    void setTaps(bool on);
    void onPipeClick(plat::TouchEvent& e);
    void onLockClicked(plat::TouchEvent& e);
    void onStartedToFill(plat::Event& e);
    void onFilled(PipeFilledEvent& e);
    void onRotated(plat::Event& e);
    void onFillPipe(PipeEvent& e);
    void onLockAll(plat::Event& e);
    void onUnlockAll(plat::Event& e);
    plat::Point rootLocation(const plat::Touch& touch);
    void showLockState();

    bool _isMoved = false;
    plat::Point _startPoint;
    plat::MovieClipPtr _lockIcon;
};

}  // namespace qm
