#include "modules/sound/controller/commands/SetSfxVolumeCMD.h"

#include "corvex/sound/SoundManager.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/sound/model/SoundGroup.h"
#include "modules/sound/model/SoundModel.h"

namespace qm {

void SetSfxVolumeCMD::execute() {
    SoundManager& manager = SoundManager::instance();
    manager.setVolumesByGroup(SoundGroup::SFX_INGAME, event().volume());
    manager.setVolumesByGroup(SoundGroup::SFX_POPUP, event().volume());
    inject<SoundModel>().data()->sfxVolume = SoundModel::storedVolume(event().volume());
    DbEvent save(DbEvent::SAVE_GAME);
    dispatch(save);
}

}  // namespace qm
