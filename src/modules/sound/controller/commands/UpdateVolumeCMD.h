#pragma once

#include "modules/sound/controller/events/SoundEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// "SoundEvent_UpdateVolume": sets the level of the latest play of a file.
class UpdateVolumeCMD : public plat::CommandOf<SoundEvent> {
  public:
    void execute() override;
};

}  // namespace qm
