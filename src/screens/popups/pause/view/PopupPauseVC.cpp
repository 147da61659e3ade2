#include "screens/popups/pause/view/PopupPauseVC.h"

#include "controls/IconButton.h"
#include "controls/ToggleButton.h"
#include "platform/core/ValueEvent.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale9Image.h"

namespace qm {

PopupPauseVC::PopupPauseVC(std::shared_ptr<PopupPauseDataVO> data)
    : _data(data ? std::move(data) : std::make_shared<PopupPauseDataVO>()) {}

std::shared_ptr<ToggleButton> PopupPauseVC::addToggle(const std::string& name, unsigned volume, double top,
                                                      const std::string& event) {
    auto toggle = std::make_shared<ToggleButton>(texture("popup_button_bg1"), texture(name + "-on"),
                                                 texture(name + "-off"), name, volume);
    toggle->setScale(0.7);
    toggle->setY(top);
    popup::centreOn(*toggle, _bgWidth);
    ToggleButton* raw = toggle.get();
    toggle->addEventListener(
        ToggleButton::TRIGGERED, plat::ListenerKey::named(this, name),
        [this, raw, event](plat::Event&) {
            plat::ValueEvent<unsigned> changed(event, raw->volume());
            dispatchEvent(changed);
        },
        this);
    _mainContainer->addChild(toggle);
    return toggle;
}

void PopupPauseVC::addContent(unsigned sfxVolume, unsigned musicVolume) {
    const double w = _bgWidth;
    const bool inLevel = !_data->openedFromMainMenu;
    _heading = popup::addTitle(*_mainContainer, w, inLevel ? "Paused" : "Settings", 60, 80, 320, 70);
    _fish.emplace(*_mainContainer, texture("busterframe"), _getTextures("buster0"), 20);
    _fish->place(w, popup::bottomOf(*_heading) + 10);
    _sound = addToggle("Sound", sfxVolume, popup::bottomOf(*_fish->frame()) + 5, SOUND_TOGGLE);
    _music = addToggle("Music", musicVolume, popup::bottomOf(*_sound) + 5, MUSIC_TOGGLE);
    if (!inLevel) {
        _bg->setHeight(popup::bottomOf(*_music) + 70);
        return;
    }
    const double rowTop = popup::bottomOf(*_music) + 10;
    _home =
        std::make_shared<IconButton>(texture("button_bg_1"), texture("home_icon"), texture("button_bg_2"));
    _home->setPosition(_music->x(), rowTop);
    _home->addEventListener(
        IconButton::TRIGGERED, plat::ListenerKey::named(this, "home"),
        [this](plat::Event&) { dispatchEventWith(MENU_CLICKED); }, this);
    _mainContainer->addChild(_home);
    _levels =
        std::make_shared<IconButton>(texture("button_bg_1"), texture("levels_icon"), texture("button_bg_2"));
    _levels->setPosition(_music->x() + _music->width() - _levels->width(), rowTop);
    _levels->addEventListener(
        IconButton::TRIGGERED, plat::ListenerKey::named(this, "levels"),
        [this](plat::Event&) { dispatchEventWith(LEVEL_CLICKED); }, this);
    _mainContainer->addChild(_levels);
    _bg->setHeight(popup::bottomOf(*_home) + 55);
}

}  // namespace qm
