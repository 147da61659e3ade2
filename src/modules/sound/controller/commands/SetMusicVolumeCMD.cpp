#include "modules/sound/controller/commands/SetMusicVolumeCMD.h"

#include "corvex/sound/SoundManager.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/sound/model/SoundGroup.h"
#include "modules/sound/model/SoundModel.h"

namespace qm {

void SetMusicVolumeCMD::execute() {
    SoundManager::instance().setVolumesByGroup(SoundGroup::MUSIC, event().volume());
    inject<SoundModel>().data()->musicVolume = SoundModel::storedVolume(event().volume());
    DbEvent save(DbEvent::SAVE_GAME);
    dispatch(save);
}

}  // namespace qm
