#include <gtest/gtest.h>

#include <map>

#include "GameConfig.h"
#include "corvex/sound/SoundManager.h"
#include "corvex/sound/SoundTestSupport.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/sound/controller/BootstrapSound.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "modules/sound/model/SoundGroup.h"
#include "modules/sound/model/SoundList.h"
#include "modules/sound/model/SoundModel.h"
#include "platform/framework/Context.h"
#include "platform/tween/Ease.h"

using namespace qm;
using PlayState = plat::FakeSoundBackend::PlayState;

namespace {

struct SoundModuleTest : test::SoundFixture {
    void SetUp() override {
        test::SoundFixture::SetUp();
        GameConfig::resetForLaunch();
        context = std::make_unique<plat::Context>();
        context->commandMap().execute<BootstrapSound>();
        context->eventDispatcher().addEventListener(
            DbEvent::SAVE_GAME, plat::ListenerKey::named(this, "save"), [this](plat::Event&) { ++saves; });
    }
    void TearDown() override {
        context.reset();
        GameConfig::resetForLaunch();
        test::SoundFixture::TearDown();
    }
    SoundModel& model() { return context->injector().get<SoundModel>(); }
    // The save load: the table is built and every file starts loading.
    void initAndLoadAll(double lengthMs = 1000) {
        model().init(std::make_shared<SoundModelDataVO>());
        for (const auto& [url, entry] : model().allSounds()) backend->finishLoad(url, lengthMs);
    }
    void send(const std::string& type, const std::string& name, double volume = 1, unsigned loop = 0) {
        SoundEvent e(type, name, volume, loop);
        context->dispatch(e);
    }
    std::size_t plays(const std::string& url) const { return backend->playCount(url); }

    std::unique_ptr<plat::Context> context;
    int saves = 0;
};

TEST_F(SoundModuleTest, InitBuildsTheTableAndStartsLoadingEveryFile) {
    model().init(std::make_shared<SoundModelDataVO>());
    const auto& all = model().allSounds();
    ASSERT_EQ(all.size(), 38u);
    std::map<std::string, int> groups;
    for (const auto& [url, entry] : all) {
        ++groups[entry.groupType];
        EXPECT_EQ(entry.url, url);
        EXPECT_EQ(url.rfind("sounds/", 0), 0u);
        EXPECT_EQ(entry.type, SoundType::CORE);
        EXPECT_EQ(entry.soundManagerId, -1);
        EXPECT_EQ(entry.isComplexSound, url == SoundList::MAIN_THEME);
    }
    EXPECT_EQ(groups[SoundGroup::MUSIC], 2);
    EXPECT_EQ(groups[SoundGroup::SFX_INGAME], 23);
    EXPECT_EQ(groups[SoundGroup::SFX_POPUP], 13);
    const SoundDataVO& theme = all.at("sounds/Main_Theme.mp3");
    EXPECT_EQ(theme.propertyId, "MainThemeProperty");
    EXPECT_EQ(theme.soundId, "MainThemeId");
    EXPECT_EQ(all.at(SoundList::BUTTON_CLICK).url, "sounds/Blip_Select.mp3");
    EXPECT_EQ(all.at("sounds/Wheel_Click.mp3").groupType, SoundGroup::SFX_POPUP);
    EXPECT_EQ(all.at("sounds/Pipe_turn.mp3").groupType, SoundGroup::SFX_INGAME);

    EXPECT_EQ(backend->pendingLoads().size(), 38u);
    for (const auto& [url, entry] : all) EXPECT_EQ(backend->loadCount(url), 1u) << url;
    EXPECT_TRUE(log.contains(" %%%% Loading Core Sound : sounds/Intro.mp3"));
}

TEST_F(SoundModuleTest, ARequestBeforeItsFileHasLoadedPlaysWhenItArrives) {
    model().init(std::make_shared<SoundModelDataVO>());
    send(SoundEvent::PLAY, "sounds/Pipe_turn.mp3", 0.7);
    send(SoundEvent::PLAY, "sounds/Main_Theme.mp3", 1, 9999);
    run(50);
    EXPECT_TRUE(backend->plays().empty());
    backend->finishLoad("sounds/Pipe_turn.mp3", 300);
    backend->finishLoad("sounds/Main_Theme.mp3", 5000);
    ASSERT_EQ(plays("sounds/Pipe_turn.mp3"), 1u);
    EXPECT_DOUBLE_EQ(level(backend->plays()[0].channel), 0.7);
    EXPECT_EQ(plays("sounds/Main_Theme.mp3"), 1u);
}

TEST_F(SoundModuleTest, WhileALevelIsPausedOnlyInGameEffectsAreDropped) {
    initAndLoadAll(5000);
    send(SoundEvent::PLAY, "sounds/Steam.mp3");  // already sounding when the pause begins
    GameConfig::isGamePaused = true;
    send(SoundEvent::PLAY, "sounds/Pipe_turn.mp3", 0.7);
    send(SoundEvent::PLAY, "sounds/Wheel_Click.mp3", 0.2);
    send(SoundEvent::PLAY, "sounds/Intro.mp3");
    EXPECT_EQ(plays("sounds/Pipe_turn.mp3"), 0u);
    EXPECT_EQ(model().entry("sounds/Pipe_turn.mp3")->soundManagerId, -1);
    EXPECT_EQ(plays("sounds/Wheel_Click.mp3"), 1u);
    EXPECT_NE(model().entry("sounds/Wheel_Click.mp3")->soundManagerId, -1);
    EXPECT_EQ(plays("sounds/Intro.mp3"), 1u);
    run(1000);
    EXPECT_EQ(backend->playingChannels("sounds/Steam.mp3").size(), 1u);
    GameConfig::isGamePaused = false;
    send(SoundEvent::PLAY, "sounds/Pipe_turn.mp3", 0.7);
    EXPECT_EQ(plays("sounds/Pipe_turn.mp3"), 1u);
}

TEST_F(SoundModuleTest, SimpleMusicFadesInAndOutOverTwoSeconds) {
    initAndLoadAll(10000);
    send(SoundEvent::PLAY, "sounds/Intro.mp3", 0.8);
    const plat::ChannelId intro = backend->lastChannel();
    EXPECT_DOUBLE_EQ(level(intro), 0);
    runTo(2000);
    EXPECT_DOUBLE_EQ(level(intro), 0.8);
    runTo(8000);
    EXPECT_DOUBLE_EQ(level(intro), 0.8);
    runTo(9000);
    EXPECT_NEAR(level(intro), 0.8 * (1 - plat::ease::quadOut(0.5)), 1e-9);

    // Effects have no fades.
    send(SoundEvent::PLAY, "sounds/Wheel_Win.mp3", 0.2);
    EXPECT_DOUBLE_EQ(level(backend->lastChannel()), 0.2);
}

TEST_F(SoundModuleTest, TheThemeRepeatsAsAComplexSoundWithoutFades) {
    initAndLoadAll(1000);
    send(SoundEvent::PLAY, "sounds/Main_Theme.mp3", 1, 9999);
    run(1, 1);
    ASSERT_EQ(plays("sounds/Main_Theme.mp3"), 1u);
    EXPECT_DOUBLE_EQ(level(backend->lastChannel()), 1);
    run(3100, 1);
    const auto& p = backend->plays();
    ASSERT_EQ(p.size(), 4u);
    for (std::size_t i = 1; i < p.size(); ++i) EXPECT_EQ(p[i].startedAt, p[i - 1].startedAt + 1001);
    const ComplexSound* theme = SoundManager::instance().getComplexSound("MainThemeId");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->property.loops, 9999);
    EXPECT_EQ(theme->groupType, SoundGroup::MUSIC);

    // The play screen lowers it, the main menu raises it again.
    send(SoundEvent::UPDATE_VOLUME, "sounds/Main_Theme.mp3", 0.5);
    EXPECT_DOUBLE_EQ(level(backend->lastChannel()), 0.5);

    // Stopped for the intro, requested again after it: the complex sound is reused.
    send(SoundEvent::STOP, "sounds/Main_Theme.mp3");
    EXPECT_TRUE(backend->playingChannels("sounds/Main_Theme.mp3").empty());
    send(SoundEvent::PLAY, "sounds/Main_Theme.mp3", 1, 3);
    EXPECT_TRUE(log.contains("complexSoundId is already exists"));
    EXPECT_EQ(SoundManager::instance().getComplexSound("MainThemeId")->property.loops, 9999);
    run(5, 1);
    EXPECT_EQ(backend->playingChannels("sounds/Main_Theme.mp3").size(), 1u);
}

TEST_F(SoundModuleTest, LoopCountsAndStopsOfSimpleSounds) {
    initAndLoadAll(100);
    send(SoundEvent::PLAY, "sounds/Bubble_loop.mp3", 1, 999);
    run(1000, 1);  // back to back: a play starts at every 100 ms
    EXPECT_EQ(plays("sounds/Bubble_loop.mp3"), 11u);
    send(SoundEvent::STOP, "sounds/Bubble_loop.mp3");
    EXPECT_EQ(model().entry("sounds/Bubble_loop.mp3")->soundManagerId, -1);
    run(1000, 1);  // back to back: a play starts at every 100 ms
    EXPECT_EQ(plays("sounds/Bubble_loop.mp3"), 11u);

    for (unsigned loop : {0u, 1u}) {
        send(SoundEvent::PLAY, "sounds/Coin_collect_1.mp3", 1, loop);
        run(500, 1);
    }
    EXPECT_EQ(plays("sounds/Coin_collect_1.mp3"), 2u);

    // Two quick requests overlap; a stop stops only the later one.
    send(SoundEvent::PLAY, "sounds/Steam.mp3");
    const plat::ChannelId first = backend->lastChannel();
    send(SoundEvent::PLAY, "sounds/Steam.mp3", 0.6);
    const plat::ChannelId second = backend->lastChannel();
    send(SoundEvent::STOP, "sounds/Steam.mp3");
    EXPECT_EQ(state(second), PlayState::Halted);
    EXPECT_EQ(state(first), PlayState::Playing);

    // Stop or level change after the play is gone: nothing, or the manager's error line.
    send(SoundEvent::STOP, "sounds/Steam.mp3");
    send(SoundEvent::UPDATE_VOLUME, "sounds/Steam.mp3", 0.3);
    EXPECT_TRUE(log.contains(" there is no simple sound, id : -1"));
}

TEST_F(SoundModuleTest, SettingsAreGroupRatiosStoredWholeAndSaved) {
    initAndLoadAll(10000);
    send(SoundEvent::PLAY, "sounds/Main_Theme.mp3", 1, 9999);
    send(SoundEvent::PLAY, "sounds/Wheel_Win.mp3", 0.2);
    send(SoundEvent::PLAY, "sounds/Freeze.mp3", 0.8);
    run(10);
    SoundManager& manager = SoundManager::instance();
    const plat::ChannelId theme = backend->playingChannels("sounds/Main_Theme.mp3").at(0);
    const plat::ChannelId wheel = backend->playingChannels("sounds/Wheel_Win.mp3").at(0);
    const plat::ChannelId freeze = backend->playingChannels("sounds/Freeze.mp3").at(0);

    send(SoundEvent::SFX_VOLUME, "", 0.5);
    EXPECT_DOUBLE_EQ(manager.groupVolume(SoundGroup::SFX_INGAME), 0.5);
    EXPECT_DOUBLE_EQ(manager.groupVolume(SoundGroup::SFX_POPUP), 0.5);
    EXPECT_EQ(model().data()->sfxVolume, 0u);  // the fraction is cut
    EXPECT_DOUBLE_EQ(level(wheel), 0.1);
    EXPECT_DOUBLE_EQ(level(freeze), 0.4);
    EXPECT_EQ(saves, 1);

    // Music off: the theme goes on silently; on again, it is heard from where it got to.
    send(SoundEvent::MUSIC_VOLUME, "", 0);
    EXPECT_EQ(model().data()->musicVolume, 0u);
    EXPECT_DOUBLE_EQ(level(theme), 0);
    run(3000);
    send(SoundEvent::MUSIC_VOLUME, "", 1);
    EXPECT_DOUBLE_EQ(level(theme), 1);
    EXPECT_EQ(backend->playInfo(theme)->state, PlayState::Playing);
    EXPECT_EQ(model().data()->musicVolume, 1u);
    EXPECT_EQ(saves, 3);
}

// The save load: init with the stored record, then the two volume events, each saving once.
TEST_F(SoundModuleTest, StoredSettingsApplyBeforeAnySoundIsRequested) {
    auto stored = std::make_shared<SoundModelDataVO>();
    stored->musicVolume = 0;
    stored->sfxVolume = 1;
    model().init(stored);
    send(SoundEvent::MUSIC_VOLUME, "", stored->musicVolume);
    send(SoundEvent::SFX_VOLUME, "", stored->sfxVolume);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(model().data(), stored);  // the record the save writes is the loaded one
    EXPECT_EQ(stored->musicVolume, 0u);
    EXPECT_EQ(stored->sfxVolume, 1u);
    for (const auto& [url, entry] : model().allSounds()) backend->finishLoad(url, 10000);
    send(SoundEvent::PLAY, "sounds/Main_Theme.mp3", 1, 9999);
    send(SoundEvent::PLAY, "sounds/Go.mp3");  // not a file of the game
    send(SoundEvent::PLAY, "sounds/go.mp3", 0.3);
    run(10);
    EXPECT_DOUBLE_EQ(level(backend->playingChannels("sounds/Main_Theme.mp3").at(0)), 0);
    EXPECT_DOUBLE_EQ(level(backend->playingChannels("sounds/go.mp3").at(0)), 0.3);
}

TEST_F(SoundModuleTest, NamesOutsideTheTableAreIgnoredWithADebugLine) {
    initAndLoadAll();
    for (const std::string& type : {SoundEvent::PLAY, SoundEvent::STOP, SoundEvent::UPDATE_VOLUME})
        send(type, "sounds/Nope.mp3", 0.5, 3);
    EXPECT_EQ(log.count("\"sounds/Nope.mp3\" is not a sound of the game"), 3u);
    EXPECT_TRUE(backend->plays().empty());
    send(SoundEvent::PLAY, "sounds/Pipe_1.mp3", 1.5);
    EXPECT_EQ(plays("sounds/Pipe_1.mp3"), 1u);
}

TEST_F(SoundModuleTest, AThemeWhoseFileFailedOnlyReports) {
    model().init(std::make_shared<SoundModelDataVO>());
    backend->failLoad("sounds/Main_Theme.mp3", "no such file");
    send(SoundEvent::PLAY, "sounds/Main_Theme.mp3", 1, 9999);
    EXPECT_TRUE(log.contains("Add some sounds into group property to play, complexSoundId : MainThemeId"));
    run(100);
    EXPECT_TRUE(backend->plays().empty());
}

TEST_F(SoundModuleTest, MuteGoesToTheManager) {
    initAndLoadAll(10000);
    send(SoundEvent::PLAY, "sounds/Wheel_Lose.mp3", 0.4);
    model().setMute(true);
    EXPECT_TRUE(SoundManager::instance().isMute());
    EXPECT_DOUBLE_EQ(level(backend->lastChannel()), 0);
    model().setMute(false);
    EXPECT_DOUBLE_EQ(level(backend->lastChannel()), 0.4);
}

}  // namespace

namespace {

TEST_F(SoundModuleTest, AnEffectWhoseFileFailedPlaysNothingAndLeavesTheModuleUsable) {
    model().init(std::make_shared<SoundModelDataVO>());
    backend->failLoad("sounds/Freeze.mp3", "decoder error");
    send(SoundEvent::PLAY, "sounds/Freeze.mp3", 0.8);
    EXPECT_TRUE(log.contains("playSimpleSound: sound failed to load, url: sounds/Freeze.mp3"));
    EXPECT_FALSE(log.contains("there is no simple sound"));
    send(SoundEvent::STOP, "sounds/Freeze.mp3");
    EXPECT_EQ(model().entry("sounds/Freeze.mp3")->soundManagerId, -1);
    EXPECT_TRUE(backend->plays().empty());
}

}  // namespace
