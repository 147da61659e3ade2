#pragma once

#include <string>

namespace qm {

// The game's sound files, by the path requests use.
class SoundList {
  public:
    static inline const std::string MAIN_THEME = "sounds/Main_Theme.mp3";
    static inline const std::string INTRO = "sounds/Intro.mp3";
    static inline const std::string FOURWAY_FLING = "sounds/4way_fling.mp3";
    static inline const std::string FOURWAY_PLANT = "sounds/4way_plant.mp3";
    static inline const std::string BUBBLE_LOOP = "sounds/Bubble_loop.mp3";
    static inline const std::string COIN_COLLECT_1 = "sounds/Coin_collect_1.mp3";
    static inline const std::string FREEZE = "sounds/Freeze.mp3";
    static inline const std::string PIPE_1 = "sounds/Pipe_1.mp3";
    static inline const std::string PIPE_2 = "sounds/Pipe_2.mp3";
    static inline const std::string PIPE_3 = "sounds/Pipe_3.mp3";
    static inline const std::string PIPE_4 = "sounds/Pipe_4.mp3";
    static inline const std::string PIPE_FLING = "sounds/Pipe_Fling.mp3";
    static inline const std::string PIPE_JITTER = "sounds/Pipe_Jitter.mp3";
    static inline const std::string PIPE_TURN = "sounds/Pipe_turn.mp3";
    static inline const std::string RUSH_EFFECT = "sounds/Rush_Effect.mp3";
    static inline const std::string STAR_ADD = "sounds/Star_Add.mp3";
    static inline const std::string STAR_LOSE = "sounds/Star_lose.mp3";
    static inline const std::string STEAM = "sounds/Steam.mp3";
    static inline const std::string TIME = "sounds/Time.mp3";
    static inline const std::string TIMER_RUN_OUT = "sounds/Timer_Run_out.mp3";
    static inline const std::string VALVE_TURN = "sounds/Valve_turn.mp3";
    static inline const std::string LEVEL_COMPLETED = "sounds/Level_Completed.mp3";
    static inline const std::string LEVEL_FAILED = "sounds/Level_Failed.mp3";
    static inline const std::string GO_SOUND = "sounds/go.mp3";
    static inline const std::string FISH_MOVE = "sounds/fish_move.mp3";
    static inline const std::string COUNTER_SOUND = "sounds/Counter_sound.mp3";
    static inline const std::string STAR_BURST = "sounds/Starburst.mp3";
    static inline const std::string LEVEL_UNLOCK_1 = "sounds/Level_unlock_1.mp3";
    static inline const std::string LEVEL_UNLOCK_2 = "sounds/Level_unlock_2.mp3";
    static inline const std::string WHEEL_CLICK = "sounds/Wheel_Click.mp3";
    static inline const std::string WHEEL_LOSE = "sounds/Wheel_Lose.mp3";
    static inline const std::string WHEEL_WIN = "sounds/Wheel_Win.mp3";
    static inline const std::string WORLD_UNLOCK = "sounds/World_Unlock.mp3";
    static inline const std::string BUTTON_CLICK = "sounds/Blip_Select.mp3";
    static inline const std::string COIN_COLLECT_BTN = "sounds/Coin_collect_btn.mp3";
    static inline const std::string ENDSCREEN_SAD = "sounds/EndScreen_Sad.mp3";
    static inline const std::string ENDSCREEN_2STAR = "sounds/EndScreen_TwoStar.mp3";
    static inline const std::string ENDSCREEN_HISCORE = "sounds/EndScreen_Hiscore.mp3";
};

}  // namespace qm
