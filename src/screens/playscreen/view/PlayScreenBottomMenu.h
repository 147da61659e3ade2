#pragma once

#include "screens/playscreen/view/PlayScreenSubMenu.h"

namespace qm {

// The menu as a bar under the board: the tank on the left, the power-up row beside it, the fan
// in the bottom-right corner. The fish swims home to the right.
class PlayScreenBottomMenu : public PlayScreenSubMenu {
  public:
    PlayScreenBottomMenu() = default;

  protected:
    double fitScale(const plat::Texture& tank, int pWidth, int pHeight) const override;
    void layout(int pWidth, int pHeight) override;
    std::vector<Leg> swimLegs() const override;
    double slideX() const override { return 750; }
    void bubbleStep() override;
};

}  // namespace qm
