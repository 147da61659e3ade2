#pragma once

#include "screens/playscreen/view/PlayScreenSubMenu.h"

namespace qm {

// The menu as a column left of the board, for screens too short for a bar under it: the tank at
// the top, the power-ups below it, the fan in the bottom-left corner, the long tank turned
// upright. The fish swims home downwards.
class PlayScreenLeftMenu : public PlayScreenSubMenu {
  public:
    PlayScreenLeftMenu() = default;

  protected:
    double fitScale(const plat::Texture& tank, int pWidth, int pHeight) const override;
    void layout(int pWidth, int pHeight) override;
    std::vector<Leg> swimLegs() const override;
    double slideX() const override { return -200; }
    void bubbleStep() override;
};

}  // namespace qm
