#pragma once

#include "modules/level/controller/events/HurryUpEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// The hurry-up effects: the water front glows, its dry neighbours wiggle, the fish is sad.
class HurryUpStartCMD : public plat::CommandOf<HurryUpEvent> {
  public:
    void execute() override;
};

}  // namespace qm
