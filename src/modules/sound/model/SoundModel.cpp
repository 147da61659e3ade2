#include "modules/sound/model/SoundModel.h"

#include <utility>
#include <vector>

#include "corvex/sound/SoundManager.h"
#include "modules/sound/model/SoundGroup.h"
#include "modules/sound/model/SoundList.h"
#include "platform/core/Log.h"

namespace qm {

namespace {

struct TableRow {
    const std::string& url;
    const std::string& group;
};

// The 38 files and their groups: 2 music, 23 in-game effects, 13 popup effects.
const std::vector<TableRow>& table() {
    static const std::vector<TableRow> rows = {
        {SoundList::MAIN_THEME, SoundGroup::MUSIC},
        {SoundList::INTRO, SoundGroup::MUSIC},
        {SoundList::FOURWAY_FLING, SoundGroup::SFX_INGAME},
        {SoundList::FOURWAY_PLANT, SoundGroup::SFX_INGAME},
        {SoundList::BUBBLE_LOOP, SoundGroup::SFX_INGAME},
        {SoundList::COIN_COLLECT_1, SoundGroup::SFX_INGAME},
        {SoundList::FREEZE, SoundGroup::SFX_INGAME},
        {SoundList::PIPE_1, SoundGroup::SFX_INGAME},
        {SoundList::PIPE_2, SoundGroup::SFX_INGAME},
        {SoundList::PIPE_3, SoundGroup::SFX_INGAME},
        {SoundList::PIPE_4, SoundGroup::SFX_INGAME},
        {SoundList::PIPE_FLING, SoundGroup::SFX_INGAME},
        {SoundList::PIPE_JITTER, SoundGroup::SFX_INGAME},
        {SoundList::PIPE_TURN, SoundGroup::SFX_INGAME},
        {SoundList::RUSH_EFFECT, SoundGroup::SFX_INGAME},
        {SoundList::STAR_ADD, SoundGroup::SFX_INGAME},
        {SoundList::STAR_LOSE, SoundGroup::SFX_INGAME},
        {SoundList::STEAM, SoundGroup::SFX_INGAME},
        {SoundList::TIME, SoundGroup::SFX_INGAME},
        {SoundList::TIMER_RUN_OUT, SoundGroup::SFX_INGAME},
        {SoundList::VALVE_TURN, SoundGroup::SFX_INGAME},
        {SoundList::LEVEL_COMPLETED, SoundGroup::SFX_INGAME},
        {SoundList::LEVEL_FAILED, SoundGroup::SFX_INGAME},
        {SoundList::GO_SOUND, SoundGroup::SFX_INGAME},
        {SoundList::FISH_MOVE, SoundGroup::SFX_INGAME},
        {SoundList::COUNTER_SOUND, SoundGroup::SFX_POPUP},
        {SoundList::STAR_BURST, SoundGroup::SFX_POPUP},
        {SoundList::LEVEL_UNLOCK_1, SoundGroup::SFX_POPUP},
        {SoundList::LEVEL_UNLOCK_2, SoundGroup::SFX_POPUP},
        {SoundList::WHEEL_CLICK, SoundGroup::SFX_POPUP},
        {SoundList::WHEEL_LOSE, SoundGroup::SFX_POPUP},
        {SoundList::WHEEL_WIN, SoundGroup::SFX_POPUP},
        {SoundList::WORLD_UNLOCK, SoundGroup::SFX_POPUP},
        {SoundList::BUTTON_CLICK, SoundGroup::SFX_POPUP},
        {SoundList::COIN_COLLECT_BTN, SoundGroup::SFX_POPUP},
        {SoundList::ENDSCREEN_SAD, SoundGroup::SFX_POPUP},
        {SoundList::ENDSCREEN_2STAR, SoundGroup::SFX_POPUP},
        {SoundList::ENDSCREEN_HISCORE, SoundGroup::SFX_POPUP},
    };
    return rows;
}

}  // namespace

void SoundModel::init(std::shared_ptr<SoundModelDataVO> data) {
    _data = data ? std::move(data) : std::make_shared<SoundModelDataVO>();
    _allSounds.clear();
    for (const TableRow& row : table()) {
        SoundDataVO entry;
        entry.url = row.url;
        entry.type = SoundType::CORE;
        entry.groupType = row.group;
        if (row.url == SoundList::MAIN_THEME) {
            entry.isComplexSound = true;
            entry.propertyId = MAIN_THEME_PROPERTY_ID;
            entry.soundId = MAIN_THEME_ID;
        }
        _allSounds[entry.url] = entry;
    }
    // In table order, so the files arrive roughly in the order they are listed.
    for (const TableRow& row : table()) {
        if (_allSounds[row.url].type != SoundType::CORE) continue;
        SoundManager::instance().loadSound(row.url);
        plat::Log::line(" %%%% Loading Core Sound : " + row.url);
    }
}

SoundDataVO* SoundModel::entry(const std::string& url) {
    auto it = _allSounds.find(url);
    return it == _allSounds.end() ? nullptr : &it->second;
}

SoundDataVO* SoundModel::entryForRequest(const std::string& url, const std::string& requestType) {
    SoundDataVO* found = entry(url);
    if (!found)
        plat::Log::line("SoundModel: \"" + url + "\" is not a sound of the game; " + requestType +
                        " ignored");
    return found;
}

unsigned SoundModel::storedVolume(double volume) {
    if (!(volume > 0)) return 0;  // NaN too
    if (volume >= 4294967295.0) return 4294967295u;
    return static_cast<unsigned>(volume);
}

const std::shared_ptr<SoundModelDataVO>& SoundModel::data() {
    if (!_data) _data = std::make_shared<SoundModelDataVO>();
    return _data;
}

void SoundModel::setMute(bool value) {
    SoundManager::instance().setMute(value);
}

}  // namespace qm
