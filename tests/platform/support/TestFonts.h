#pragma once

#include "modules/resources/model/EmbedAssets.h"

namespace testsupport {

// The game's compiled-in fonts, registered as the game's start-up does.
inline void registerGameFonts() {
    qm::EmbedAssets::Toonish toonish;
    qm::EmbedAssets::Verdana verdana;
}

}  // namespace testsupport
