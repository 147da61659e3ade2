#pragma once

#include <memory>
#include <string>
#include <vector>

#include "corvex/sound/ComplexSoundItemInfo.h"
#include "corvex/sound/ComplexSoundProperty.h"
#include "platform/core/Clock.h"

namespace qm {

// A list of files played one after the other, made from a copy of a template.
struct ComplexSound {
    std::string id;
    int currentSoundIndex = -1;             // into playList; -1: no current item
    plat::CallId transitionIntervalId = 0;  // the pending wait before the current item; 0: none
    int playedLoopCount = 0;                // passes finished (with autoTransition)
    std::string groupType;
    ComplexSoundProperty property;
    bool isPlaying = false;
    std::vector<std::shared_ptr<ComplexSoundItemInfo>> playList;
};

}  // namespace qm
