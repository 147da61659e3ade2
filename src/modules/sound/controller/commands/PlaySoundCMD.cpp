#include "modules/sound/controller/commands/PlaySoundCMD.h"

#include <algorithm>
#include <limits>

#include "GameConfig.h"
#include "corvex/sound/SoundManager.h"
#include "modules/sound/model/SoundConfig.h"
#include "modules/sound/model/SoundGroup.h"
#include "modules/sound/model/SoundModel.h"

namespace qm {

void PlaySoundCMD::execute() {
    SoundModel& model = inject<SoundModel>();
    SoundDataVO* entry = model.entryForRequest(event().soundName(), event().type());
    if (!entry) return;
    if (entry->groupType == SoundGroup::SFX_INGAME && GameConfig::isGamePaused) return;
    SoundManager& manager = SoundManager::instance();
    const int loops = static_cast<int>(std::min<unsigned>(event().loop(), std::numeric_limits<int>::max()));
    if (!entry->isComplexSound) {
        const bool music = entry->groupType == SoundGroup::MUSIC;
        const int fadeIn = music ? SoundConfig::DEFAULT_FADE_IN : -1;
        const int fadeOut = music ? SoundConfig::DEFAULT_FADE_OUT : -1;
        const int id = manager.playSimpleSound(entry->url, 0, loops, entry->groupType, fadeIn, fadeOut);
        // A file that failed to load keeps no play (the manager has said why).
        if (manager.hasSimpleSound(id)) manager.setSimpleSoundVolume(id, event().volume());
        entry->soundManagerId = id;
        return;
    }
    manager.createComplexSoundProperty(entry->propertyId, {entry->url}, loops, true, 1, 2, true);
    manager.createComplexSound(entry->soundId, entry->propertyId, entry->groupType);
    manager.playComplexSound(entry->soundId);
    manager.setComplexSoundVolume(entry->soundId, event().volume());
}

}  // namespace qm
