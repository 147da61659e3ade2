#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corvex/sound/ComplexSoundItemInfo.h"

namespace qm {

// A complex sound's template; once copied into a complex sound, that sound's own settings.
struct ComplexSoundProperty {
    // Serialisation alias of this class.
    static inline const std::string ALIAS = "SoundGroupProperty";

    std::string id;
    int transitionMaxDelay = 0;  // ms
    int transitionDelay = 0;     // ms
    int loops = 0;               // passes through the list, counted only with autoTransition
    bool shuffleMode = false;
    bool autoTransition = false;
    int startingDelay = 0;  // ms, before the first item of the first pass
    int fadeInDuration = -1;
    int fadeOutDuration = -1;
    int startTime = 0;
    double panning = 0;
    // The owning complex sound's items by path (a template's map stays empty).
    std::map<std::string, std::shared_ptr<ComplexSoundItemInfo>> itemsDic;
    std::vector<std::string> sounds;

    // A copy that shares nothing with this one: every field, its own list, an empty item map.
    ComplexSoundProperty deepCopy() const {
        ComplexSoundProperty copy = *this;
        copy.itemsDic.clear();
        return copy;
    }
};

}  // namespace qm
