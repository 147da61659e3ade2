#pragma once

#include <string>

namespace qm {

// The player's two sound settings, kept in the saved game as `soundModelData`.
struct SoundModelDataVO {
    static inline const std::string ALIAS = "SoundModelDataVO";

    unsigned sfxVolume = 1;    // 1 on, 0 off: the ratio of both effect groups
    unsigned musicVolume = 1;  // 1 on, 0 off: the ratio of the music group
};

}  // namespace qm
