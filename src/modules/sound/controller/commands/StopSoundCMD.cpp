#include "modules/sound/controller/commands/StopSoundCMD.h"

#include "corvex/sound/SoundManager.h"
#include "modules/sound/model/SoundModel.h"

namespace qm {

void StopSoundCMD::execute() {
    SoundDataVO* entry = inject<SoundModel>().entryForRequest(event().soundName(), event().type());
    if (!entry) return;
    SoundManager& manager = SoundManager::instance();
    if (entry->isComplexSound) {
        manager.stopComplexSound(entry->soundId);
        return;
    }
    manager.stopSimpleSound(entry->soundManagerId);
    entry->soundManagerId = -1;
}

}  // namespace qm
