#include "corvex/sound/SoundManager.h"

#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "platform/tween/Ease.h"

using namespace qm;
using plat::FakeSoundBackend;
using PlayState = plat::FakeSoundBackend::PlayState;

namespace {

const std::string kA = "sounds/Pipe_1.mp3";
const std::string kB = "sounds/Pipe_2.mp3";
const std::string kMusic = "sounds/Intro.mp3";

struct SoundManagerTest : test::SoundFixture {};

TEST_F(SoundManagerTest, IdsStartAtOneAndAreNeverReused) {
    loaded(kA, 100);
    const int first = manager->playSimpleSound(kA);
    const int second = manager->playSimpleSound(kA);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    run(200);  // both end by themselves
    EXPECT_FALSE(manager->hasSimpleSound(first));
    EXPECT_EQ(manager->playSimpleSound(kA), 3);

    // An ended id answers nothing and does nothing; only a volume set reports it.
    const std::size_t plays = backend->plays().size();
    manager->stopSimpleSound(first);
    manager->pauseSimpleSound(first);
    manager->resumeSimpleSound(first);
    EXPECT_EQ(backend->plays().size(), plays);
    EXPECT_FALSE(manager->isSimpleSoundPlaying(first));
    EXPECT_EQ(manager->getSimpleSoundChannel(first), plat::kNoChannel);
    EXPECT_EQ(manager->getSimpleSoundUrl(first), "");
    manager->setSimpleSoundVolume(first, 0.5);
    EXPECT_TRUE(log.contains(
        "ERROR! [[object SoundManager] ] [setSimpleSoundVolume ]  there is no simple sound, id : 1"));
}

TEST_F(SoundManagerTest, LoopCountIsTheNumberOfPlaysEachFromTheStartTime) {
    struct Case {
        int loops;
        std::size_t plays;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.loops);
        SetUp();
        loaded(kA, 500);
        const int id = manager->playSimpleSound(kA, 200, c.loops);
        run(2000, 1);
        EXPECT_EQ(backend->playCount(kA), c.plays);
        for (const auto& p : backend->plays()) {
            EXPECT_EQ(p.startMs, 200);
            EXPECT_EQ(p.state, PlayState::Ended);
            // Every play but the last asks the backend to go on from the start time at its end.
            EXPECT_EQ(p.continueFromMs, &p == &backend->plays().back() ? -1 : 200);
        }
        EXPECT_FALSE(manager->hasSimpleSound(id));
        TearDown();
    }
}

TEST_F(SoundManagerTest, OurOwnStopIsNotANaturalEnd) {
    loaded(kA, 500);
    const int id = manager->playSimpleSound(kA, 0, 3);
    run(600, 1);  // one natural end: the second play runs
    ASSERT_EQ(backend->playCount(kA), 2u);
    const plat::ChannelId second = manager->getSimpleSoundChannel(id);
    manager->stopSimpleSound(id);
    // Stop removes at once and no third play follows.
    EXPECT_FALSE(manager->hasSimpleSound(id));
    EXPECT_EQ(state(second), PlayState::Halted);
    run(2000);
    EXPECT_EQ(backend->playCount(kA), 2u);
}

TEST_F(SoundManagerTest, SecondLoadWarnsAndRemoveAllowsALoadAgain) {
    loaded(kA, 100);
    manager->loadSound(kA);
    EXPECT_EQ(backend->loadCount(kA), 1u);
    EXPECT_TRUE(log.contains(
        "WARNING\t\t         | [object SoundManager] | loadSound | sound is already loaded, url: " + kA));
    manager->removeSound(kA);
    EXPECT_FALSE(manager->isSoundLoaded(kA));
    manager->loadSound(kA);
    EXPECT_EQ(backend->loadCount(kA), 2u);
}

TEST_F(SoundManagerTest, ARequestBeforeTheFileHasLoadedPlaysWhenItArrives) {
    manager->loadSound(kMusic);
    const int id = manager->playSimpleSound(kMusic, 0, 0, "music", 2000, 2000);
    manager->setSimpleSoundVolume(id, 0.8);
    EXPECT_TRUE(manager->isSimpleSoundPlaying(id));
    EXPECT_EQ(backend->playCount(kMusic), 0u);
    run(500);
    backend->finishLoad(kMusic, 10000);
    ASSERT_EQ(backend->playCount(kMusic), 1u);
    const plat::ChannelId channel = manager->getSimpleSoundChannel(id);
    EXPECT_EQ(backend->playInfo(channel)->startMs, 0);
    // The fades are planned once the file has its length: the fade-in starts from 0.
    EXPECT_DOUBLE_EQ(level(channel), 0);
    run(2000);
    EXPECT_DOUBLE_EQ(level(channel), 0.8);
}

TEST_F(SoundManagerTest, PlayingAFileThatFailedOrNeverLoadedKeepsNothing) {
    // Never loaded.
    int id = manager->playSimpleSound(kA);
    EXPECT_FALSE(manager->hasSimpleSound(id));
    EXPECT_TRUE(log.contains("playSimpleSound: sound is not loaded, url: " + kA));

    // Failed.
    manager->loadSound(kB);
    backend->failLoad(kB, "bad header");
    EXPECT_TRUE(log.contains("onSoundLoadedFailed | bad header"));
    EXPECT_TRUE(manager->isSoundFailed(kB));
    id = manager->playSimpleSound(kB);
    EXPECT_FALSE(manager->hasSimpleSound(id));
    EXPECT_TRUE(log.contains("sound failed to load, url: " + kB));
    EXPECT_EQ(backend->plays().size(), 0u);

    // Waiting for a file that then fails: the record goes, with a debug line.
    manager->loadSound(kMusic);
    id = manager->playSimpleSound(kMusic, 0, 999);
    EXPECT_TRUE(manager->hasSimpleSound(id));
    backend->failLoad(kMusic);
    EXPECT_FALSE(manager->hasSimpleSound(id));
    EXPECT_TRUE(log.contains("simple sound dropped, id : " + std::to_string(id)));

    // The manager stays usable.
    loaded(kA, 300);
    id = manager->playSimpleSound(kA);
    EXPECT_TRUE(manager->isSimpleSoundPlaying(id));
}

// The path of a failed load stays entered: a second loadSound warns and loads nothing, and only
// removeSound lets it load again.
TEST_F(SoundManagerTest, AFailedPathStaysEnteredUntilRemoved) {
    manager->loadSound(kB);
    backend->failLoad(kB, "bad header");
    manager->loadSound(kB);
    EXPECT_EQ(backend->loadCount(kB), 1u);
    EXPECT_TRUE(log.contains("loadSound | sound is already loaded, url: " + kB));
    EXPECT_FALSE(manager->isSoundLoaded(kB));
    manager->removeSound(kB);
    EXPECT_TRUE(manager->isSoundFailed(kB));  // the failed mark stays
    manager->loadSound(kB);
    EXPECT_EQ(backend->loadCount(kB), 2u);
    backend->finishLoad(kB, 300);
    EXPECT_FALSE(manager->isSoundFailed(kB));
    const int id = manager->playSimpleSound(kB);
    EXPECT_TRUE(manager->isSimpleSoundPlaying(id));
    EXPECT_EQ(backend->playCount(kB), 1u);
}

// A load failure is one numbered WARNING line, the platform's error text; what it drops, and a
// later play of the failed or an unknown file, are debug lines that take no number.
TEST_F(SoundManagerTest, ALoadFailureIsTheOnlyNumberedWarning) {
    manager->loadSound(kMusic);
    manager->playSimpleSound(kMusic, 0, 3);
    manager->playSimpleSound(kMusic);
    backend->failLoad(kMusic, "no such file");
    manager->playSimpleSound(kMusic);
    manager->playSimpleSound(kA);
    std::vector<std::string> warnings;
    for (const std::string& line : log.lines())
        if (line.find("| WARNING") != std::string::npos) warnings.push_back(line);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_NE(warnings[0].find("| onSoundLoadedFailed | no such file"), std::string::npos);
    EXPECT_TRUE(log.contains("simple sound dropped, id : 1"));
    EXPECT_TRUE(log.contains("simple sound dropped, id : 2"));
}

// A 10 s file with 2 s fades, volume 0.8 in a group at 0.5.
TEST_F(SoundManagerTest, FadesArePlannedAgainstTheFileLength) {
    loaded(kMusic, 10000);
    manager->setVolumesByGroup("music", 0.5);
    const int id = manager->playSimpleSound(kMusic, 0, 0, "music", 2000, 2000);
    manager->setSimpleSoundVolume(id, 0.8);
    const plat::ChannelId channel = manager->getSimpleSoundChannel(id);
    const double full = 0.8 * 0.5;
    struct Row {
        double time;
        double factor;  // of full
    };
    const Row rows[] = {
        {0, 0},
        {1000, plat::ease::quadOut(0.5)},
        {2000, 1},
        {5000, 1},
        {8000, 1},
        {9000, 1 - plat::ease::quadOut(0.5)},
        {9990, 1 - plat::ease::quadOut(0.995)},
    };
    for (const Row& r : rows) {
        runTo(r.time);
        SCOPED_TRACE(r.time);
        EXPECT_NEAR(level(channel), full * r.factor, 1e-9);
    }
    runTo(10000);
    EXPECT_DOUBLE_EQ(level(channel), 0);
    EXPECT_EQ(state(channel), PlayState::Ended);
}

TEST_F(SoundManagerTest, AVolumeSetMidFadeReplansTheFade) {
    loaded(kMusic, 10000);
    const int id = manager->playSimpleSound(kMusic, 0, 0, "music", 2000, 2000);
    manager->setSimpleSoundVolume(id, 0.6);
    const plat::ChannelId channel = manager->getSimpleSoundChannel(id);
    runTo(1000);
    manager->setSimpleSoundVolume(id, 1);
    EXPECT_DOUBLE_EQ(level(channel), 0.5);  // half of the fade-in is left
    runTo(1500);
    EXPECT_DOUBLE_EQ(level(channel), 0.5 + 0.5 * plat::ease::quadOut(0.5));
    runTo(2000);
    EXPECT_DOUBLE_EQ(level(channel), 1);

    // Inside the fade-out the level starts where a whole fade would stand.
    runTo(9000);
    manager->setSimpleSoundVolume(id, 1);
    EXPECT_DOUBLE_EQ(level(channel), 0.5);
}

TEST_F(SoundManagerTest, AStopFadeIsCutToWhatRemainsOfTheFile) {
    loaded(kA, 10000);
    const int id = manager->playSimpleSound(kA);
    const plat::ChannelId channel = manager->getSimpleSoundChannel(id);
    runTo(9000);
    manager->stopSimpleSound(id, 2000);
    EXPECT_FALSE(manager->hasSimpleSound(id));  // gone at once, while the fade runs
    EXPECT_EQ(state(channel), PlayState::Playing);
    runTo(9500);
    EXPECT_NEAR(level(channel), 1 - plat::ease::quadOut(0.5), 1e-9);  // a 1000 ms fade
    runTo(9990);
    EXPECT_LT(level(channel), 0.001);
}

TEST_F(SoundManagerTest, AStopFadeEndsByStoppingItsChannel) {
    loaded(kA, 10000);
    const int id = manager->playSimpleSound(kA);
    const plat::ChannelId channel = manager->getSimpleSoundChannel(id);
    runTo(1000);
    manager->stopSimpleSound(id, 500);
    runTo(1250);
    EXPECT_NEAR(level(channel), 1 - plat::ease::quadOut(0.5), 1e-9);
    runTo(1500);
    EXPECT_EQ(state(channel), PlayState::Halted);
    EXPECT_TRUE(backend->playingChannels().empty());
}

// A zero fade-out is no fade: the file plays at its level to the end.
TEST_F(SoundManagerTest, AZeroFadeOutKeepsTheLevelToTheEnd) {
    loaded(kA, 1000);
    const int id = manager->playSimpleSound(kA, 0, 0, "", -1, 0);
    const plat::ChannelId channel = manager->getSimpleSoundChannel(id);
    EXPECT_DOUBLE_EQ(level(channel), 1);
    runTo(990);
    EXPECT_DOUBLE_EQ(level(channel), 1);
}

TEST_F(SoundManagerTest, MuteDuringAStopFadeRestoresItsPanning) {
    loaded(kA, 10000);
    const int id = manager->playSimpleSound(kA);
    manager->setSimpleSoundVolume(id, 0.8, 0.5);
    const plat::ChannelId channel = manager->getSimpleSoundChannel(id);
    manager->stopSimpleSound(id, 2000);
    manager->setMute(true);
    EXPECT_DOUBLE_EQ(backend->pan(channel), 0);
    manager->setMute(false);
    EXPECT_DOUBLE_EQ(backend->pan(channel), 0.5);
    EXPECT_DOUBLE_EQ(level(channel), 0.8);
}

TEST_F(SoundManagerTest, GroupRatioScalesEverySoundAndRestoresExactly) {
    loaded(kA, 10000);
    loaded(kB, 10000);
    const int a = manager->playSimpleSound(kA, 0, 0, "sfx");
    const int b = manager->playSimpleSound(kB, 0, 0, "other");
    manager->setSimpleSoundVolume(a, 0.7, 0.3);
    manager->setSimpleSoundVolume(b, 0.9);
    manager->setVolumesByGroup("sfx", 0);
    EXPECT_DOUBLE_EQ(level(manager->getSimpleSoundChannel(a)), 0);
    EXPECT_DOUBLE_EQ(level(manager->getSimpleSoundChannel(b)), 0.9);
    const int c = manager->playSimpleSound(kA, 0, 0, "sfx");
    EXPECT_DOUBLE_EQ(level(manager->getSimpleSoundChannel(c)), 0);
    manager->setVolumesByGroup("sfx", 1);
    EXPECT_DOUBLE_EQ(level(manager->getSimpleSoundChannel(a)), 0.7);
    EXPECT_DOUBLE_EQ(backend->pan(manager->getSimpleSoundChannel(a)), 0.3);
    EXPECT_DOUBLE_EQ(level(manager->getSimpleSoundChannel(c)), 1);
    EXPECT_EQ(backend->playCount(kA), 2u);  // no restart
}

TEST_F(SoundManagerTest, MuteHoldsAgainstRunningFadesAndRestoresExactly) {
    loaded(kMusic, 10000);
    loaded(kA, 10000);
    manager->setVolumesByGroup("music", 0.5);
    const int music = manager->playSimpleSound(kMusic, 0, 0, "music", 2000, 2000);
    const int effect = manager->playSimpleSound(kA);
    manager->setSimpleSoundVolume(effect, 0.4, -1);
    runTo(500);
    manager->setMute(true);
    EXPECT_TRUE(manager->isMute());
    runTo(1500);  // the fade-in runs on, unheard
    EXPECT_DOUBLE_EQ(level(manager->getSimpleSoundChannel(music)), 0);
    EXPECT_DOUBLE_EQ(level(manager->getSimpleSoundChannel(effect)), 0);
    EXPECT_DOUBLE_EQ(backend->pan(manager->getSimpleSoundChannel(effect)), 0);
    manager->setMute(false);
    EXPECT_DOUBLE_EQ(level(manager->getSimpleSoundChannel(music)), 0.5 * plat::ease::quadOut(0.75));
    EXPECT_DOUBLE_EQ(level(manager->getSimpleSoundChannel(effect)), 0.4);
    EXPECT_DOUBLE_EQ(backend->pan(manager->getSimpleSoundChannel(effect)), -1);
}

TEST_F(SoundManagerTest, PauseAndResumeAtThePausedPositionThenRepeatFromTheStartTime) {
    loaded(kA, 1000);
    const int id = manager->playSimpleSound(kA, 100, 2);
    runTo(400);
    manager->pauseSimpleSound(id);
    EXPECT_FALSE(manager->isSimpleSoundPlaying(id));
    EXPECT_TRUE(backend->playingChannels().empty());
    run(1000);
    manager->pauseSimpleSound(id);  // a second pause keeps the stored position
    manager->resumeSimpleSound(id);
    ASSERT_EQ(backend->plays().size(), 2u);
    EXPECT_EQ(backend->plays()[1].startMs, 500);
    run(2000, 1);
    ASSERT_EQ(backend->plays().size(), 3u);
    EXPECT_EQ(backend->plays()[2].startMs, 100);
    EXPECT_FALSE(manager->hasSimpleSound(id));
}

TEST_F(SoundManagerTest, AResumeWhilePlayingLeavesNoChannelBehind) {
    loaded(kA, 10000);
    const int id = manager->playSimpleSound(kA);
    const plat::ChannelId first = manager->getSimpleSoundChannel(id);
    runTo(300);
    manager->resumeSimpleSound(id);
    EXPECT_EQ(state(first), PlayState::Halted);
    ASSERT_EQ(backend->playingChannels().size(), 1u);
    EXPECT_EQ(backend->playingChannels()[0], manager->getSimpleSoundChannel(id));
    manager->stopSimpleSound(id);
    EXPECT_TRUE(backend->playingChannels().empty());
}

TEST_F(SoundManagerTest, RemovingASoundWhileItPlaysStopsEverythingThatReadsIt) {
    loaded(kA, 10000);
    loaded(kB, 10000);
    const int a = manager->playSimpleSound(kA, 0, 5);
    const int fading = manager->playSimpleSound(kA);
    manager->stopSimpleSound(fading, 3000);
    manager->createComplexSoundProperty("p", {kA}, 3, false, 0, 0, true);
    manager->createComplexSound("c", "p");
    manager->playComplexSound("c");
    const int b = manager->playSimpleSound(kB);
    run(100);
    ASSERT_EQ(backend->playingChannels(kA).size(), 3u);
    manager->removeSound(kA);
    EXPECT_TRUE(backend->playingChannels(kA).empty());
    EXPECT_FALSE(manager->hasSimpleSound(a));
    EXPECT_TRUE(manager->isSimpleSoundPlaying(b));
    // Nothing refers to the freed file any more; levels, mute and time are safe.
    manager->setMute(true);
    manager->setMute(false);
    manager->setComplexSoundVolume("c", 0.5);
    run(5000);
    EXPECT_TRUE(backend->playingChannels(kA).empty());
    manager->loadSound(kA);
    EXPECT_EQ(backend->loadCount(kA), 2u);
}

TEST_F(SoundManagerTest, StopSoundsByGroupStopsOnlyThatGroup) {
    loaded(kA, 10000);
    loaded(kB, 10000);
    const int a = manager->playSimpleSound(kA, 0, 0, "g");
    const int b = manager->playSimpleSound(kB, 0, 0, "h");
    manager->createComplexSoundProperty("p", {kB}, 1, false, 0, 0, true);
    manager->createComplexSound("c", "p", "g");
    manager->playComplexSound("c");
    run(10);
    manager->stopSoundsByGroupType("g");
    EXPECT_FALSE(manager->hasSimpleSound(a));
    EXPECT_TRUE(manager->isSimpleSoundPlaying(b));
    EXPECT_FALSE(manager->isComplexSoundPlaying("c"));
    EXPECT_EQ(backend->playingChannels().size(), 1u);
}

}  // namespace

namespace {

TEST(SoundManagerInstanceTest, HeadlessRunsGetASilentBackendThatLoadsEverything) {
    plat::Clock::main().reset();
    setenv("QM_HEADLESS", "1", 0);
    qm::SoundManager::reset();
    qm::SoundManager& manager = qm::SoundManager::instance();
    EXPECT_NE(dynamic_cast<plat::FakeSoundBackend*>(&manager.backend()), nullptr);
    manager.loadSound("sounds/Pipe_1.mp3");
    plat::Clock::main().advance(16);
    EXPECT_TRUE(manager.isSoundLoaded("sounds/Pipe_1.mp3"));
    EXPECT_TRUE(manager.isSimpleSoundPlaying(manager.playSimpleSound("sounds/Pipe_1.mp3")));
    qm::SoundManager::reset();
    plat::Clock::main().reset();
}

}  // namespace
