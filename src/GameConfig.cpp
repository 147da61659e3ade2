#include "GameConfig.h"

#include "platform/core/Event.h"
#include "platform/core/Log.h"

namespace qm {

void GameConfig::resetForLaunch() {
    MAIN_FONT = "Toonish";
    MAIN_FONT_FAMILY = "Toonish";
    permanentAssetsLoaded = false;
    pipeAnimFPS = 40;
    isEditorMode = false;
    starTexture.reset();
    isGamePaused = false;
    isExitPopupActive = false;
    dispatcher = nullptr;
    allowAds = false;
    willOpenLeaderBoardOnSignIn = false;
    RESOLUTION = Resolution{};
    watchedVideoCountPerSession = 0;
}

void GameConfig::dispatch(plat::Event& event) {
    if (dispatcher)
        dispatcher(event);
    else
        plat::Log::line("GameConfig.dispatcher is not set; dropped \"" + event.type() + "\"");
}

}  // namespace qm
