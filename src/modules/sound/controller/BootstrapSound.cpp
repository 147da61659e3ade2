#include "modules/sound/controller/BootstrapSound.h"

#include "modules/sound/controller/commands/PlaySoundCMD.h"
#include "modules/sound/controller/commands/SetMusicVolumeCMD.h"
#include "modules/sound/controller/commands/SetSfxVolumeCMD.h"
#include "modules/sound/controller/commands/StopSoundCMD.h"
#include "modules/sound/controller/commands/UpdateVolumeCMD.h"
#include "modules/sound/controller/events/SoundEvent.h"

namespace qm {

void BootstrapSound::execute() {
    plat::CommandMap& map = context().commandMap();
    map.mapEvent<PlaySoundCMD>(SoundEvent::PLAY);
    map.mapEvent<StopSoundCMD>(SoundEvent::STOP);
    map.mapEvent<UpdateVolumeCMD>(SoundEvent::UPDATE_VOLUME);
    map.mapEvent<SetSfxVolumeCMD>(SoundEvent::SFX_VOLUME);
    map.mapEvent<SetMusicVolumeCMD>(SoundEvent::MUSIC_VOLUME);
}

}  // namespace qm
