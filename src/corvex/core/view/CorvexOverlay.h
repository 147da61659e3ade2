#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace qm {

// The layer the library's own views are drawn on: a sprite kept as the stage's last child, so
// the stand-ins of the outside services sit above every screen and popup. It follows the
// running application's stage (tests without one hand it a stage).
class CorvexOverlay {
  public:
    // Puts the view on top of the layer (and the layer on top of the stage).
    static void show(const plat::DisplayObjectPtr& view);
    // Takes the view off and disposes it.
    static void hide(plat::DisplayObject* view);
    static bool isShowing(const plat::DisplayObject* view);
    // The Back key, for the full-screen page or dialog on top: it closes or answers as its own
    // close or cancel button does. False when nothing of that kind shows (a banner lets Back
    // through to the game).
    static bool back();
    static plat::Sprite& layer();

    // The size of the design space the views fill.
    static double width();
    static double height();

    static void setStage(std::weak_ptr<plat::Stage> stage);
    // Tests: the layer emptied and taken off its stage.
    static void reset();

  private:
    static std::shared_ptr<plat::Stage> stage();
    static void keepOnTop();
};

}  // namespace qm
