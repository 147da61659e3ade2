#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corvex/sound/ComplexSoundItemInfo.h"
#include "platform/serial/AmfClassRegistry.h"
#include "platform/serial/AmfValue.h"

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

    // The sealed members, in the order they are written.
    static const std::vector<std::string>& memberNames();
    // Registers the alias with its members.
    static void registerAlias(plat::AmfClassRegistry& registry);

    // A copy that shares nothing with this one (every field, its own list, an empty item map),
    // made by writing it in AMF3 and reading it back under the registered alias.
    ComplexSoundProperty deepCopy(const plat::AmfClassRegistry& registry) const;

    plat::AmfValue toAmf(const plat::AmfClassRegistry& registry) const;
    // Members that are missing or of another type keep their defaults.
    static ComplexSoundProperty fromAmf(const plat::AmfValue& value);
};

}  // namespace qm
