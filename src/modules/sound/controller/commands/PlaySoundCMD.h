#pragma once

#include "modules/sound/controller/events/SoundEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// "SoundEvent_Play": plays a file of the sound table by its group's rules.
class PlaySoundCMD : public plat::CommandOf<SoundEvent> {
  public:
    void execute() override;
};

}  // namespace qm
