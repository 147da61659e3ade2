#pragma once

#include <map>
#include <memory>
#include <string>

#include "modules/sound/model/SoundDataVO.h"
#include "modules/sound/model/SoundModelDataVO.h"

namespace qm {

// The game's sound table and the player's sound settings. `init` (at the save load) builds the
// table and starts loading every file.
class SoundModel {
  public:
    static inline const std::string MAIN_THEME_PROPERTY_ID = "MainThemeProperty";
    static inline const std::string MAIN_THEME_ID = "MainThemeId";

    void init(std::shared_ptr<SoundModelDataVO> data);
    const std::map<std::string, SoundDataVO>& allSounds() const { return _allSounds; }
    // The table's entry for a path, or null for a name the game does not have.
    SoundDataVO* entry(const std::string& url);
    // The same for a request: a name the game does not have is ignored with a debug line.
    SoundDataVO* entryForRequest(const std::string& url, const std::string& requestType);
    // The settings record the save writes; a default one until the save hands its own.
    const std::shared_ptr<SoundModelDataVO>& data();
    void setMute(bool value);

    // A volume as the settings keep it: a whole number, the fraction cut (negatives read as 0).
    static unsigned storedVolume(double volume);

  private:
    std::map<std::string, SoundDataVO> _allSounds;
    std::shared_ptr<SoundModelDataVO> _data;
};

}  // namespace qm
