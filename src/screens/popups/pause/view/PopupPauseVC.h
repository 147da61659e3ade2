#pragma once

#include <memory>
#include <optional>
#include <string>

#include "screens/PopupBaseVC.h"
#include "screens/popups/PopupLayout.h"
#include "screens/popups/pause/model/PopupPauseDataVO.h"

namespace qm {

class IconButton;
class ToggleButton;

// The pause popup in a level ("Paused": toggles, home and world-map buttons) and the settings
// popup of the main menu ("Settings": toggles only).
class PopupPauseVC : public PopupBaseVC {
  public:
    // plat::ValueEvent<unsigned> with the toggle's new volume (1 on, 0 off).
    static inline const std::string SOUND_TOGGLE = "PopupPause_SoundToggle";
    static inline const std::string MUSIC_TOGGLE = "PopupPause_MusicToggle";
    static inline const std::string MENU_CLICKED = "PopupPause_MenuClicked";
    static inline const std::string LEVEL_CLICKED = "PopupPause_LevelClicked";

    explicit PopupPauseVC(std::shared_ptr<PopupPauseDataVO> data);

    const std::shared_ptr<PopupPauseDataVO>& data() const { return _data; }
    void addContent(unsigned sfxVolume, unsigned musicVolume);

    const std::shared_ptr<plat::TextField>& heading() const { return _heading; }
    const std::shared_ptr<ToggleButton>& soundToggle() const { return _sound; }
    const std::shared_ptr<ToggleButton>& musicToggle() const { return _music; }
    // Null from the main menu.
    const std::shared_ptr<IconButton>& homeButton() const { return _home; }
    const std::shared_ptr<IconButton>& levelsButton() const { return _levels; }
    const popup::PopupFish* fish() const { return _fish ? &*_fish : nullptr; }

  private:
    std::shared_ptr<ToggleButton> addToggle(const std::string& name, unsigned volume, double top,
                                            const std::string& event);

    std::shared_ptr<PopupPauseDataVO> _data;
    std::shared_ptr<plat::TextField> _heading;
    std::optional<popup::PopupFish> _fish;
    std::shared_ptr<ToggleButton> _sound, _music;
    std::shared_ptr<IconButton> _home, _levels;
};

}  // namespace qm
