#pragma once

#include "modules/sound/controller/events/SoundEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// "SoundEvent_SfxVolume": the effects setting, as the ratio of both effect groups; saves.
class SetSfxVolumeCMD : public plat::CommandOf<SoundEvent> {
  public:
    void execute() override;
};

}  // namespace qm
