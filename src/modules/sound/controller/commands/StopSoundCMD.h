#pragma once

#include "modules/sound/controller/events/SoundEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// "SoundEvent_Stop": stops the latest play of a file at once.
class StopSoundCMD : public plat::CommandOf<SoundEvent> {
  public:
    void execute() override;
};

}  // namespace qm
