#pragma once

#include <string>

namespace qm {

// The names screens are requested by.
class ScreenList {
  public:
    static inline const std::string MAIN_MENU = "ScreenList_MainMenu";
    static inline const std::string LEVEL_DESIGN_MENU = "ScreenList_LevelDesignMenu";
    static inline const std::string PLAY_SCREEN = "ScreenList_PlayScreen";
    static inline const std::string END_SCREEN = "ScreenList_EndScreen";
    static inline const std::string LEVEL_SELECT_SCREEN = "ScreenList_LevelSelect";
    static inline const std::string LEVEL_SELECT_EDITOR = "ScreenList_LevelSelectEditor";
};

}  // namespace qm
