/*
 * Plays complex sounds, lists of files run through under one id, against a fake backend and a
 * clock that moves only when a test lets it run. A test registers a template, creates a sound from
 * it, requests a play and lets time pass; the backend's record of plays then shows paths, start
 * times, offsets and channel states. The template must be there when the sound is created, and a
 * file has to be loaded before its item can sound. The sound's index and pass count tell rest,
 * stop and wrapping apart.
 */
#include <gtest/gtest.h>

#include <map>

#include "SoundTestSupport.h"
#include "corvex/sound/SoundManager.h"

using namespace qm;
using PlayState = plat::FakeSoundBackend::PlayState;

namespace {

const std::string kA = "sounds/Pipe_1.mp3";
const std::string kB = "sounds/Pipe_2.mp3";
const std::string kC = "sounds/Pipe_3.mp3";

struct ComplexSoundTest : test::SoundFixture {
    // Dereferences the manager's pointer unchecked, so the id must belong to a sound that was
    // created.
    const ComplexSound& sound(const std::string& id = "c") { return *manager->getComplexSound(id); }
    // Times are clock times in the order of the plays. Expected values such as 50 for a starting
    // delay of 50 rely on the clock standing at 0 when the test begins.
    std::vector<double> startTimes() const {
        std::vector<double> out;
        for (const auto& p : backend->plays()) out.push_back(p.startedAt);
        return out;
    }
    std::vector<std::string> playedPaths() const {
        std::vector<std::string> out;
        for (const auto& p : backend->plays()) out.push_back(p.path);
        return out;
    }
};

TEST_F(ComplexSoundTest, ACreateWithAnIdInUseFailsAndKeepsTheFirst) {
    manager->createComplexSoundProperty("p", {kA}, 5);
    ASSERT_NE(manager->createComplexSound("c", "p", "g"), nullptr);
    // A second creation that took effect would show below, as it would bring 1 loop, file B and
    // group h in place of 5, A and g.
    manager->createComplexSoundProperty("p", {kB}, 1);
    EXPECT_EQ(manager->createComplexSound("c", "p", "h"), nullptr);
    EXPECT_TRUE(log.contains(
        "ERROR! [[object SoundManager] ] [createComplexSound ]  complexSoundId is already exists, "
        "you need to set a unique id to create new one, complexSoundId: c"));
    EXPECT_EQ(sound().property.loops, 5);
    EXPECT_EQ(sound().groupType, "g");
    ASSERT_EQ(sound().playList.size(), 1u);
    EXPECT_EQ(sound().playList[0]->url, kA);
}

TEST_F(ComplexSoundTest, EachComplexSoundOwnsItsCopyOfTheTemplate) {
    // After the files the arguments are loops, shuffle, transition delay, its maximum, automatic
    // advance, fade in, fade out, starting delay, start time and panning. The later tests use the
    // same order and stop at the last one they need.
    manager->createComplexSoundProperty("p", {kA, kB, kA}, 2, false, 0, 0, false, 100, 200, 0, 30, -1);
    manager->createComplexSound("c", "p");
    manager->createComplexSound("d", "p");
    // Removed before the sounds are read, so what follows can only come from their own copies.
    manager->removeComplexSoundProperty("p");
    EXPECT_EQ(manager->getComplexSoundProperty("p"), nullptr);
    const ComplexSound& c = sound("c");
    EXPECT_EQ(c.property.sounds.size(), 3u);
    ASSERT_EQ(c.playList.size(), 3u);
    // A path listed twice stands twice in the list; the map holds the later item.
    EXPECT_EQ(c.property.itemsDic.size(), 2u);
    EXPECT_EQ(c.property.itemsDic.at(kA), c.playList[2]);
    EXPECT_EQ(c.playList[0]->fadeInDuration, 100);
    EXPECT_EQ(c.playList[0]->fadeOutDuration, 200);
    EXPECT_EQ(c.playList[0]->startTime, 30);
    EXPECT_EQ(c.playList[0]->panning, -1);
    EXPECT_EQ(c.playList[0]->complexSoundId, "c");
    EXPECT_NE(c.playList[1], sound("d").playList[1]);  // no shared items
}

TEST_F(ComplexSoundTest, AutomaticAdvancePlaysNPassesThenRests) {
    loaded(kA, 100);
    // With a file of 100 ms the times add up as 50, then 50 + 100 + 1 = 151, then 151 + 100 + 1 =
    // 252. Three loops of one file make three plays.
    manager->createComplexSoundProperty("p", {kA}, 3, false, 1, 2, true, -1, -1, 50);
    manager->createComplexSound("c", "p");
    manager->playComplexSound("c");
    EXPECT_TRUE(manager->isComplexSoundPlaying("c"));
    run(1000, 1);
    // The first after the starting delay, each later one 1 ms after the previous end.
    EXPECT_EQ(startTimes(), (std::vector<double>{50, 151, 252}));
    EXPECT_FALSE(manager->isComplexSoundPlaying("c"));
    // At rest the index is back at -1 while the pass count stays. A stop sets both back, so the
    // count is what separates a finished sound from a stopped one.
    EXPECT_EQ(sound().currentSoundIndex, -1);
    EXPECT_EQ(sound().playedLoopCount, 3);

    // From rest a request runs one more pass, waiting the transition wait, not the starting delay.
    const double now = plat::Clock::main().now();
    manager->playComplexSound("c");
    run(1000, 1);
    ASSERT_EQ(backend->plays().size(), 4u);
    EXPECT_EQ(backend->plays()[3].startedAt, now + 1);
    // The loop number limits one run, not the sound's life: a request from rest adds a pass even
    // though all 3 are used up.
    EXPECT_EQ(sound().playedLoopCount, 4);
}

TEST_F(ComplexSoundTest, OnlyAFileThatRepeatsAtOnceAsksForASeamlessEnd) {
    struct Case {
        std::vector<std::string> files;
        int transitionDelay, transitionMaxDelay;
        // 0 asks the backend to run on into position 0 of the file, -1 asks for an ordinary end.
        // The last play of a run has -1 since nothing follows it.
        std::vector<double> continueFrom;  // per play
    };
    const Case cases[] = {
        {{kA}, 1, 2, {0, 0, -1}},  // the theme: 1 ms between plays, the last pass ends
        {{kA}, 0, 0, {0, 0, -1}},
        {{kA}, 20, 40, {-1, -1, -1}},                // a wait that is heard
        {{kA, kB}, 1, 2, {-1, -1, -1, -1, -1, -1}},  // the next play is another file
    };
    for (const Case& c : cases) {
        // Gives 102, 100, 140 and 202, a different number for each row.
        SCOPED_TRACE(c.files.size() * 100 + c.transitionMaxDelay);
        // Called by hand so that each row has a fresh clock, backend and manager. The framework
        // calls SetUp() and TearDown() too, so both must bear running twice in a row.
        SetUp();
        loaded(kA, 100);
        loaded(kB, 100);
        manager->createComplexSoundProperty("p", c.files, 3, false, c.transitionDelay, c.transitionMaxDelay,
                                            true);
        manager->createComplexSound("c", "p");
        manager->playComplexSound("c");
        run(1000, 1);
        std::vector<double> asked;
        for (const auto& p : backend->plays()) asked.push_back(p.continueFromMs);
        EXPECT_EQ(asked, c.continueFrom);
        TearDown();
    }
}

TEST_F(ComplexSoundTest, LoopsZeroAndOneGiveOnePass) {
    for (int loops : {0, 1}) {
        SCOPED_TRACE(loops);
        SetUp();
        loaded(kA, 100);
        loaded(kB, 100);
        manager->createComplexSoundProperty("p", {kA, kB}, loops, false, 0, 0, true);
        manager->createComplexSound("c", "p");
        manager->playComplexSound("c");
        run(1000, 1);
        EXPECT_EQ(playedPaths(), (std::vector<std::string>{kA, kB}));
        // The count rises once per walk through the list, not per file: two plays, one pass.
        EXPECT_EQ(sound().playedLoopCount, 1);
        TearDown();
    }
}

TEST_F(ComplexSoundTest, WithoutAutomaticAdvanceEachRequestMovesOnAndWraps) {
    loaded(kA, 10000);
    loaded(kB, 10000);
    // The requests come at 0, 400 and 800. A waits the starting delay and sounds at 300, B waits
    // the transition of 10 and sounds at 410, and the wrap to A waits 300 again, giving 1100. That
    // is why the check at 1000 still finds two plays and the one at 1200 finds three.
    manager->createComplexSoundProperty("p", {kA, kB}, 1, false, 10, 10, false, -1, -1, 300);
    manager->createComplexSound("c", "p");
    manager->playComplexSound("c");
    run(400);
    manager->playComplexSound("c");
    run(400);
    manager->playComplexSound("c");  // wraps: no pass is counted, the starting delay applies again
    run(200);
    EXPECT_EQ(backend->plays().size(), 2u);
    run(200);
    EXPECT_EQ(playedPaths(), (std::vector<std::string>{kA, kB, kA}));
    EXPECT_EQ(startTimes(), (std::vector<double>{300, 410, 1100}));
    EXPECT_EQ(sound().playedLoopCount, 0);
    // A was still sounding when its turn came again: it started over, its old channel stopped.
    EXPECT_EQ(backend->plays()[0].state, PlayState::Halted);
    EXPECT_EQ(backend->playingChannels(kA).size(), 1u);
    // B, another item, plays on within reach.
    EXPECT_EQ(backend->plays()[1].state, PlayState::Playing);
    manager->stopComplexSound("c");
    EXPECT_TRUE(backend->playingChannels().empty());
}

TEST_F(ComplexSoundTest, StopResetsToTheFirstItemAfterTheStartingDelay) {
    loaded(kA, 100);
    loaded(kB, 100);
    // A waits 20 ms and lasts 100, so B starts at about 120 and is sounding when the test stops
    // the sound at 150.
    manager->createComplexSoundProperty("p", {kA, kB}, 5, false, 0, 0, true, -1, -1, 20);
    manager->createComplexSound("c", "p");
    manager->playComplexSound("c");
    run(150, 1);  // A played, B sounding
    ASSERT_EQ(playedPaths(), (std::vector<std::string>{kA, kB}));
    manager->stopComplexSound("c");
    EXPECT_EQ(sound().currentSoundIndex, -1);
    EXPECT_EQ(sound().playedLoopCount, 0);
    EXPECT_FALSE(manager->isComplexSoundPlaying("c"));
    EXPECT_EQ(backend->plays()[1].state, PlayState::Halted);
    const double now = plat::Clock::main().now();
    manager->playComplexSound("c");
    run(30, 1);
    ASSERT_EQ(backend->plays().size(), 3u);
    EXPECT_EQ(backend->plays()[2].path, kA);
    EXPECT_EQ(backend->plays()[2].startedAt, now + 20);
}

TEST_F(ComplexSoundTest, FailedFilesArePassedOverAndAllFailedOnlyReports) {
    loaded(kA, 100);
    // The load is begun first so that there is one for failLoad() to end.
    manager->loadSound(kB);
    backend->failLoad(kB);
    loaded(kC, 100);
    manager->createComplexSoundProperty("p", {kA, kB, kC}, 1, false, 0, 0, true);
    manager->createComplexSound("c", "p");
    manager->playComplexSound("c");
    run(500, 1);
    EXPECT_EQ(playedPaths(), (std::vector<std::string>{kA, kC}));

    manager->createComplexSoundProperty("bad", {kB});
    manager->createComplexSound("b", "bad");
    // The report comes with each request, not once per sound, so two requests give two lines. A
    // sound with an empty list gets the same report further down.
    for (int i = 0; i < 2; ++i) manager->playComplexSound("b");
    EXPECT_EQ(
        log.count(
            "ERROR! [[object SoundManager] ] [playComplexSound ] Add some sounds into group property to "
            "play, complexSoundId : b"),
        2u);
    manager->createComplexSoundProperty("empty", {});
    manager->createComplexSound("e", "empty");
    manager->playComplexSound("e");
    EXPECT_TRUE(log.contains("complexSoundId : e"));
    // Gives a late start time to show itself; the two plays counted are still those of A and C.
    run(500);
    EXPECT_EQ(backend->plays().size(), 2u);
    EXPECT_FALSE(manager->isComplexSoundPlaying("b"));
}

TEST_F(ComplexSoundTest, AFileFailingWhileItsItemWaitsForItMovesOn) {
    manager->loadSound(kA);
    loaded(kB, 100);
    manager->createComplexSoundProperty("p", {kA, kB}, 1, false, 0, 0, true);
    manager->createComplexSound("c", "p");
    manager->playComplexSound("c");
    run(10);  // the item of A waits for its file
    EXPECT_TRUE(backend->plays().empty());
    // No new request is made after this: the failure alone takes the sound on to B.
    backend->failLoad(kA);
    run(10);
    EXPECT_EQ(playedPaths(), (std::vector<std::string>{kB}));
}

TEST_F(ComplexSoundTest, AFileFailingDuringTheWaitBeforeItsItemIsPassedOver) {
    manager->loadSound(kA);
    loaded(kB, 100);
    // The starting delay of 100 puts the failure at 50 inside the wait, before the item of A is
    // due.
    manager->createComplexSoundProperty("p", {kA, kB}, 1, false, 0, 0, true, -1, -1, 100);
    manager->createComplexSound("c", "p");
    manager->playComplexSound("c");
    run(50);
    backend->failLoad(kA);
    run(300, 1);
    EXPECT_EQ(playedPaths(), (std::vector<std::string>{kB}));
    EXPECT_FALSE(manager->isComplexSoundPlaying("c"));  // the pass is over

    // Paused while its file loads, the file fails, then a resume: the item is passed over too.
    manager->loadSound(kC);
    manager->createComplexSoundProperty("q", {kC, kB}, 1, false, 0, 0, true);
    manager->createComplexSound("d", "q");
    manager->playComplexSound("d");
    run(10);
    manager->pauseComplexSound("d");
    backend->failLoad(kC);
    manager->resumeComplexSound("d");
    run(300, 1);
    // The first B comes from sound c, the second from sound d after its resume.
    EXPECT_EQ(playedPaths(), (std::vector<std::string>{kB, kB}));
}

TEST_F(ComplexSoundTest, ResumeBeforeAnyPlayOnlyWarns) {
    loaded(kA, 100);
    manager->createComplexSoundProperty("p", {kA}, 1, false, 0, 0, true);
    manager->createComplexSound("c", "p");
    manager->resumeComplexSound("c");
    EXPECT_TRUE(log.contains("resumeComplexSound |  You must to play first, complexSoundId : c"));
    EXPECT_FALSE(manager->isComplexSoundPlaying("c"));
    // The refused resume leaves the index at -1, so a first play still begins at the first item.
    EXPECT_EQ(sound().currentSoundIndex, -1);
    run(100);
    EXPECT_TRUE(backend->plays().empty());
}

TEST_F(ComplexSoundTest, APauseDuringTheWaitThenAResumeStartsTheItemAtOnceFromItsStoredPosition) {
    loaded(kA, 1000);
    // Start time 200, transition wait 400, starting delay 500.
    manager->createComplexSoundProperty("p", {kA}, 2, false, 400, 400, true, -1, -1, 500, 200);
    manager->createComplexSound("c", "p");
    manager->playComplexSound("c");
    run(100);
    manager->pauseComplexSound("c");
    EXPECT_FALSE(manager->isComplexSoundPlaying("c"));
    run(1000);
    EXPECT_TRUE(backend->plays().empty());  // the wait was cancelled
    manager->resumeComplexSound("c");
    // At once, from the stored position: 0, since the item never played (not its start time).
    ASSERT_EQ(backend->plays().size(), 1u);
    EXPECT_EQ(backend->plays()[0].startMs, 0);

    // Paused while sounding, it resumes from where it was.
    run(300);
    manager->pauseComplexSound("c");
    EXPECT_EQ(backend->plays()[0].state, PlayState::Halted);
    run(1000);
    manager->resumeComplexSound("c");
    ASSERT_EQ(backend->plays().size(), 2u);
    EXPECT_EQ(backend->plays()[1].startMs, 300);

    // It ends; the second pass waits 400 ms. Paused in that wait and resumed, it starts at once
    // from the position the last pause stored, not from the start time.
    run(700);
    // Resumed at 300, the file of 1000 ms had 700 left, which the run above used up exactly.
    ASSERT_EQ(backend->plays()[1].state, PlayState::Ended);
    // 200 is half of the 400 ms wait, so the pause falls inside it. The 1000 ms that follow would
    // be enough for a wait left running to start the pass.
    run(200);
    manager->pauseComplexSound("c");
    run(1000);
    EXPECT_EQ(backend->plays().size(), 2u);
    manager->resumeComplexSound("c");
    ASSERT_EQ(backend->plays().size(), 3u);
    EXPECT_EQ(backend->plays()[2].startMs, 300);
}

TEST_F(ComplexSoundTest, ASecondPlayWhileAWaitIsPendingCancelsThatWait) {
    loaded(kA, 10000);
    loaded(kB, 10000);
    manager->createComplexSoundProperty("p", {kA, kB}, 1, false, 50, 50, false, -1, -1, 500);
    manager->createComplexSound("c", "p");
    // Taken before the first play, so callbacks already waiting on the clock do not count. After
    // both requests just one more may be pending; two would mean that the first wait lives on.
    const std::size_t before = plat::Clock::main().pendingCount();
    manager->playComplexSound("c");
    run(100);
    manager->playComplexSound("c");
    EXPECT_EQ(plat::Clock::main().pendingCount(), before + 1);
    run(1000);
    // Only the second request's item starts, after its own wait.
    EXPECT_EQ(playedPaths(), (std::vector<std::string>{kB}));
    // The second request comes at 100 and waits the transition of 50, not the starting delay of
    // 500. It moves on to B although A never sounded, because the first request had already made A
    // the current item.
    EXPECT_EQ(startTimes(), (std::vector<double>{150}));
}

TEST_F(ComplexSoundTest, ARestartDuringAStopFadeOrphansNoChannel) {
    loaded(kA, 10000);
    manager->createComplexSoundProperty("p", {kA}, 9, false, 0, 0, true);
    manager->createComplexSound("c", "p");
    manager->playComplexSound("c");
    run(1000);
    const plat::ChannelId first = backend->lastChannel();
    // The fade runs from 1000 to 3000. The restart falls at 1500, in the middle of it, and the
    // last run ends at 3510, well after the fade. The file lasts 10000 ms, so no channel ends by
    // itself meanwhile.
    manager->stopComplexSound("c", 2000);
    run(500);
    manager->playComplexSound("c");
    run(10);
    const plat::ChannelId second = backend->lastChannel();
    ASSERT_NE(first, second);
    EXPECT_EQ(backend->playingChannels().size(), 2u);  // the old one still fading
    run(2000);
    // The fade stopped the channel it took, not the new one.
    EXPECT_EQ(backend->playInfo(first)->state, PlayState::Halted);
    EXPECT_EQ(backend->playInfo(second)->state, PlayState::Playing);
    EXPECT_DOUBLE_EQ(level(second), 1);
    manager->stopComplexSound("c");
    EXPECT_TRUE(backend->playingChannels().empty());
}

TEST_F(ComplexSoundTest, StopWithoutFadeAlsoEndsARunningStopFade) {
    loaded(kA, 10000);
    manager->createComplexSoundProperty("p", {kA}, 1, false, 0, 0, true);
    manager->createComplexSound("c", "p");
    manager->playComplexSound("c");
    run(100);
    manager->stopComplexSound("c", 3000);
    run(100);
    EXPECT_EQ(backend->playingChannels().size(), 1u);
    // As in the test above, the fading channel and the new one now sound together, and the plain
    // stop has to end both, not just the channel the item holds now.
    manager->playComplexSound("c");
    run(10);
    manager->stopComplexSound("c");
    EXPECT_TRUE(backend->playingChannels().empty());
}

TEST_F(ComplexSoundTest, StopOrRemoveWithoutFadeEndsTheStopFadeAtOnce) {
    loaded(kA, 10000);
    manager->createComplexSoundProperty("p", {kA}, 1, false, 0, 0, true);
    // No restart comes between here, so the fading channel is the only one; a stop and a remove
    // must each cut its 3000 ms fade short.
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove);
        manager->createComplexSound("c", "p");
        manager->playComplexSound("c");
        run(100);
        manager->stopComplexSound("c", 3000);
        run(100);
        ASSERT_EQ(backend->playingChannels().size(), 1u);
        if (remove)
            manager->removeComplexSound("c");
        else
            manager->stopComplexSound("c");
        EXPECT_TRUE(backend->playingChannels().empty());
        // In the first round this frees the id "c" for the next creation. In the second the sound
        // is already gone, so removing an unknown id has to be harmless.
        manager->removeComplexSound("c");
    }
}

TEST_F(ComplexSoundTest, VolumeGroupAndMuteReachTheItems) {
    loaded(kA, 10000);
    manager->createComplexSoundProperty("p", {kA}, 1, false, 0, 0, true);
    manager->createComplexSound("c", "p", "music");
    manager->playComplexSound("c");
    run(10);
    const plat::ChannelId channel = backend->lastChannel();
    manager->setComplexSoundVolume("c", 0.5, 0.2);
    EXPECT_DOUBLE_EQ(level(channel), 0.5);
    EXPECT_DOUBLE_EQ(backend->pan(channel), 0.2);
    manager->setVolumesByGroup("music", 0);
    EXPECT_DOUBLE_EQ(level(channel), 0);
    manager->setMute(true);
    // The group is raised while muted, so the level stays 0. Unmuting then gives 0.5 x 1 = 0.5:
    // the sound's own volume outlasted both the silent group and the mute.
    manager->setVolumesByGroup("music", 1);
    EXPECT_DOUBLE_EQ(level(channel), 0);
    manager->setMute(false);
    EXPECT_DOUBLE_EQ(level(channel), 0.5);

    manager->setComplexSoundItemVolume(kA, "nope", 1);
    EXPECT_TRUE(
        log.contains("[setComplexSoundItemVolume ]  there is no complex sound, complexSoundId : nope"));
    manager->setComplexSoundItemVolume(kB, "c", 1);
    EXPECT_TRUE(
        log.contains(" there is no sound item in complex sound, complexSoundId : c sound url : " + kB));
}

TEST_F(ComplexSoundTest, RemoveStopsAndForgets) {
    loaded(kA, 10000);
    manager->createComplexSoundProperty("p", {kA}, 1, false, 0, 0, true);
    manager->createComplexSound("c", "p");
    manager->playComplexSound("c");
    run(10);
    manager->removeComplexSound("c");
    EXPECT_FALSE(manager->hasComplexSound("c"));
    EXPECT_TRUE(backend->playingChannels().empty());
    // A creation with an id in use returns null, so a result here shows that the id was released,
    // and that the template outlives the sounds made from it.
    EXPECT_NE(manager->createComplexSound("c", "p"), nullptr);
}

// The shuffle takes position round(r x (n - 1)), halves upward, from what is left.
TEST_F(ComplexSoundTest, ShuffleRoundsHalvesUpward) {
    loaded(kA, 100);
    loaded(kB, 100);
    loaded(kC, 100);
    manager->createComplexSoundProperty("p", {kA, kB, kC}, 1, true, 0, 0, true);
    manager->createComplexSound("c", "p");
    // The item map lists A, B, C; 0.2 x 2 = 0.4 -> A; 0.5 x 1 -> 1 -> C; then B.
    plat::Random::main().pushFixed(0.2);
    plat::Random::main().pushFixed(0.5);
    // With one item left n - 1 is 0, so the position is 0 whatever the number, and B is taken.
    plat::Random::main().pushFixed(0.0);
    // The request itself shuffles, so the new order can be read at once without letting the clock
    // run.
    manager->playComplexSound("c");
    ASSERT_EQ(sound().playList.size(), 3u);
    EXPECT_EQ(sound().playList[0]->url, kA);
    EXPECT_EQ(sound().playList[1]->url, kC);
    EXPECT_EQ(sound().playList[2]->url, kB);
}

TEST_F(ComplexSoundTest, ShuffleFavoursTheMiddleAndOnlyAFreshStartShuffles) {
    loaded(kA, 100);
    loaded(kB, 100);
    loaded(kC, 100);
    // Automatic advance is off, so each request moves on by one item and the list can be walked
    // without running the clock.
    manager->createComplexSoundProperty("p", {kA, kB, kC}, 1000, true, 0, 0, false);
    manager->createComplexSound("c", "p");
    // Counts which file stands first after each fresh start. With three files r x 2 rounds to 0
    // below 0.25, to 1 from 0.25 up to 0.75 and to 2 from there on, which gives the shares checked
    // at the end.
    std::map<std::string, int> first;
    // At 4000 runs the standard deviation of a share is below 0.008, so the tolerance of 0.03 is
    // more than three times as wide and chance rarely breaks it.
    const int runs = 4000;
    for (int i = 0; i < runs; ++i) {
        manager->playComplexSound("c");
        ++first[sound().playList[0]->url];
        // Further requests walk the list in its order, wrapping without a new shuffle.
        const auto order = sound().playList;
        // The first two requests reach the second and third item and the last one wraps to the
        // first, so the comparison also covers the wrap.
        for (int k = 0; k < 3; ++k) manager->playComplexSound("c");
        EXPECT_EQ(sound().playList, order);
        // Makes the next round a fresh start. Without it the requests would keep walking one
        // order, and the counts would hold that single shuffle 4000 times.
        manager->stopComplexSound("c");
    }
    // First pick: a quarter each for the ends, a half for the middle.
    EXPECT_NEAR(first[kA] / double(runs), 0.25, 0.03);
    EXPECT_NEAR(first[kB] / double(runs), 0.5, 0.03);
    EXPECT_NEAR(first[kC] / double(runs), 0.25, 0.03);
}

}  // namespace

namespace {

TEST_F(ComplexSoundTest, TemplatesAreCopiedThroughTheirAlias) {
    EXPECT_TRUE(manager->classRegistry().contains("SoundGroupProperty"));
    // The numbers all differ, so two fields swapped on the way through the written form would
    // show.
    ComplexSoundProperty p;
    p.id = "theme";
    p.transitionMaxDelay = 2;
    p.transitionDelay = 1;
    p.loops = 9999;
    p.shuffleMode = true;
    p.autoTransition = true;
    p.startingDelay = 7;
    p.fadeInDuration = 100;
    p.fadeOutDuration = 200;
    p.startTime = 30;
    p.panning = -1;
    p.sounds = {kA, kB};
    // Filled in only to show that the item map is not carried over: the copy's map is empty, in
    // keeping with sounds that share no items.
    p.itemsDic[kA] = std::make_shared<ComplexSoundItemInfo>();
    const plat::AmfValue written = p.toAmf(manager->classRegistry());
    // The object is written under its registered alias, not the C++ class name, so the alias has
    // to be in the registry before a template is copied.
    EXPECT_EQ(written.asObject()->className(), "SoundGroupProperty");
    const ComplexSoundProperty copy = p.deepCopy(manager->classRegistry());
    EXPECT_EQ(copy.id, "theme");
    EXPECT_EQ(copy.transitionMaxDelay, 2);
    EXPECT_EQ(copy.transitionDelay, 1);
    EXPECT_EQ(copy.loops, 9999);
    EXPECT_TRUE(copy.shuffleMode);
    EXPECT_TRUE(copy.autoTransition);
    EXPECT_EQ(copy.startingDelay, 7);
    EXPECT_EQ(copy.fadeInDuration, 100);
    EXPECT_EQ(copy.fadeOutDuration, 200);
    EXPECT_EQ(copy.startTime, 30);
    EXPECT_EQ(copy.panning, -1);
    EXPECT_EQ(copy.sounds, p.sounds);
    EXPECT_TRUE(copy.itemsDic.empty());
    // Something that is not a template reads back as the defaults.
    const ComplexSoundProperty none = ComplexSoundProperty::fromAmf(plat::AmfValue(3));
    EXPECT_EQ(none.fadeInDuration, -1);
    EXPECT_TRUE(none.sounds.empty());
}

}  // namespace
