#pragma once

#include "modules/sound/controller/events/SoundEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// "SoundEvent_MusicVolume": the music setting, as the music group's ratio; saves.
class SetMusicVolumeCMD : public plat::CommandOf<SoundEvent> {
  public:
    void execute() override;
};

}  // namespace qm
