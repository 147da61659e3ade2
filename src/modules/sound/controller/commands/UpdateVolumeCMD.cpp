#include "modules/sound/controller/commands/UpdateVolumeCMD.h"

#include "corvex/sound/SoundManager.h"
#include "modules/sound/model/SoundModel.h"

namespace qm {

void UpdateVolumeCMD::execute() {
    SoundDataVO* entry = inject<SoundModel>().entryForRequest(event().soundName(), event().type());
    if (!entry) return;
    SoundManager& manager = SoundManager::instance();
    if (entry->isComplexSound)
        manager.setComplexSoundVolume(entry->soundId, event().volume());
    else
        manager.setSimpleSoundVolume(entry->soundManagerId, event().volume());
}

}  // namespace qm
