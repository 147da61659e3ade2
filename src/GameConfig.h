#pragma once

#include <functional>
#include <memory>
#include <string>

namespace plat {
class Event;
class Texture;
}  // namespace plat

namespace qm {

struct Resolution {
    double x = 720;
    double y = 960;
};

// Process-wide settings and flags. Only static members; nothing here survives a restart
// (what must, lives in the save game).
class GameConfig {
  public:
    GameConfig() = delete;

    static inline const std::string WORLD_JSON_URL = "worldDatas.json";
    static inline const std::string DB_NAME = "quillmere.db";
    // Beside the save: held locked by the running game, so a second one on the folder stops.
    static inline const std::string LOCK_NAME = "quillmere.lock";
    static inline std::string MAIN_FONT = "Toonish";
    static inline std::string MAIN_FONT_FAMILY = "Toonish";
    static inline bool permanentAssetsLoaded = false;
    static inline int pipeAnimFPS = 40;
    static inline bool isEditorMode = false;
    static constexpr unsigned DEFAULT_PIPE_ANIM_INTERVAL = 3;
    static constexpr unsigned DELAY_FOR_FIRST_ANIMATION_START = 2;
    static constexpr unsigned POWERUP_DEFAULT_FREEZE_TIME = 5;
    static constexpr unsigned POWERUP_DEFAULT_ADDITIONAL_TIME = 15;
    static constexpr double UNDO_START_DELAY = 0.1;
    static constexpr unsigned UNDO_ANIM_DELAY_PER_PIPE = 300;
    static inline std::shared_ptr<plat::Texture> starTexture;
    static inline bool isGamePaused = false;
    static inline bool isExitPopupActive = false;
    // Raises an event on the application context's bus (set once by StartUpCMD).
    static inline std::function<void(plat::Event&)> dispatcher;
    static inline bool allowAds = false;
    static inline bool willOpenLeaderBoardOnSignIn = false;
    static inline Resolution RESOLUTION{};
    // Rewarded videos paid in this run.
    static inline unsigned watchedVideoCountPerSession = 0;

    // Puts every mutable member back to its launch value (each test starts from a fresh launch).
    static void resetForLaunch();

    // Raises `event` through `dispatcher`; does nothing (with a debug line) before start-up set it.
    static void dispatch(plat::Event& event);
};

}  // namespace qm
