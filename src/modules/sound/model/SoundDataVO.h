#pragma once

#include <string>

#include "modules/sound/model/SoundType.h"

namespace qm {

// One entry of the sound table.
struct SoundDataVO {
    std::string url;  // "sounds/<Name>.mp3": the table's index and the name requests use
    unsigned type = SoundType::CORE;
    std::string groupType;
    // The sound manager's id of the latest play of a simple sound; -1 before it and after a stop.
    int soundManagerId = -1;
    bool isComplexSound = false;
    std::string propertyId;  // complex: template id
    std::string soundId;     // complex: complex id
};

}  // namespace qm
