#include "modules/screenmanager/model/ScreenManagerModel.h"

#include "modules/screenmanager/view/ISavableScreen.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "platform/core/Log.h"

namespace qm {

ScreenManagerModel::ScreenManagerModel() : manager(std::make_shared<ScreenManager>()) {}

void ScreenManagerModel::registerScreens(const std::string& screenName, ScreenClass screenClass) {
    if (!screenClass) {
        plat::Log::line("ScreenManagerModel: no screen class given for \"" + screenName + "\"; ignored");
        return;
    }
    _screens[screenName] = std::move(screenClass);
}

bool ScreenManagerModel::changeScreen(const std::string& screenName, int time, const std::string& transition,
                                      bool cache, std::any parameter) {
    auto it = _screens.find(screenName);
    if (it == _screens.end()) {
        // Reported, not thrown: the request arrives inside a dispatch.
        plat::Log::line("There is no Screen Registered as : " + screenName);
        return false;
    }
    ScreenBasePtr screen = it->second();
    if (!screen) {
        plat::Log::line("ScreenManagerModel: the class registered as \"" + screenName + "\" made no screen");
        return false;
    }
    _data.savedScreenBeforeGameClosed.clear();
    _data.prevScreen = _data.currentScreen;
    _data.currentScreen = screenName;
    if (dynamic_cast<ISavableScreen*>(screen.get())) _data.savedScreenBeforeGameClosed = screenName;
    manager->show(screen, time, transition, cache, std::move(parameter));
    return true;
}

std::size_t ScreenManagerModel::popupCount() const {
    return manager->popupCount();
}

std::shared_ptr<ScreenBase> ScreenManagerModel::topPopup() const {
    return manager->topPopup();
}

}  // namespace qm
