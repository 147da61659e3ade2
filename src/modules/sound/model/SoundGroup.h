#pragma once

#include <string>

namespace qm {

// The three groups every sound file belongs to; the player's settings are their ratios.
class SoundGroup {
  public:
    // In-game effects: not started while the level is paused.
    static inline const std::string SFX_INGAME = "SoundGroup_SFXINGAME";
    // Effects of popups, menus and the end screen.
    static inline const std::string SFX_POPUP = "SoundGroup_SFXPOPUP";
    // The theme and the intro; a simple music sound fades in and out.
    static inline const std::string MUSIC = "SoundGroup_MUSIC";
};

}  // namespace qm
