#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "modules/screenmanager/model/ScreenManagerModelData.h"

namespace qm {

// The registry knows screens and their manager only by name: they are views.
class ScreenBase;
class ScreenManager;
using ScreenClass = std::function<std::shared_ptr<ScreenBase>()>;

// The screen registry: screen names to screen classes, and the one screen manager. It alone
// creates screens, a new instance for every change.
class ScreenManagerModel {
  public:
    static inline const std::string ALERT = "ScreenManagerModel_Popup_Alert";
    static inline const std::string CONFIRMATION = "ScreenManagerModel_Popup_Confirmation";
    static inline const std::string SKIP_LEVEL = "ScreenManagerModel_Popup_SkipLevel";
    static inline const std::string PAUSE = "ScreenManagerModel_Popup_PauseGame";
    static inline const std::string LEVEL_START = "ScreenManagerModel_Popup_LevelStart";
    static inline const std::string BUY_POWERUP = "ScreenManagerModel_Popup_BuyPowerup";
    static inline const std::string UNLOCK_WORLD = "ScreenManagerModel_Popup_UnlockWorld";
    static inline const std::string WHEEL_OF_FORTUNE = "ScreenManagerModel_Popup_WheelOfFortune";
    static inline const std::string DIFFICULTY = "ScreenManagerModel_Popup_Difficulty";

    ScreenManagerModel();

    // A later registration of the same name replaces the earlier one.
    void registerScreens(const std::string& screenName, ScreenClass screenClass);
    bool isRegistered(const std::string& screenName) const { return _screens.count(screenName) != 0; }

    // Creates a new instance of the registered screen and shows it. An unknown name is logged
    // and changes nothing; returns whether a screen was shown.
    bool changeScreen(const std::string& screenName, int time = 1, const std::string& transition = "",
                      bool cache = true, std::any parameter = {});

    // The popup stack as it stands.
    std::size_t popupCount() const;
    std::shared_ptr<ScreenBase> topPopup() const;

    void init(const ScreenManagerModelData& data) { _data = data; }
    const ScreenManagerModelData& screenModelData() const { return _data; }

    std::shared_ptr<ScreenManager> manager;

  private:
    std::map<std::string, ScreenClass> _screens;
    ScreenManagerModelData _data;
};

}  // namespace qm
