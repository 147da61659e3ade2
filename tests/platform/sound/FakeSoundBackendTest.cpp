#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/sound/FakeSoundBackend.h"

using namespace plat;

namespace {

struct FakeSoundTest : ::testing::Test {
    void SetUp() override { Clock::main().reset(); }
    void TearDown() override { Clock::main().reset(); }

    SoundId loaded(const std::string& path, double lengthMs) {
        SoundId id = sound.load(path);
        sound.finishLoad(path, lengthMs);
        return id;
    }
    void frames(int count, double ms = 16) {
        for (int i = 0; i < count; ++i) Clock::main().advance(ms);
    }

    FakeSoundBackend sound;
    std::vector<ChannelId> ended;
    SoundBackend::EndHandler onEnd = [this](ChannelId c) { ended.push_back(c); };
};

TEST_F(FakeSoundTest, LoadsWaitForTheTestAndReportOnce) {
    std::vector<SoundLoadResult> results;
    SoundId theme =
        sound.load("sounds/Main_Theme.mp3", [&](const SoundLoadResult& r) { results.push_back(r); });
    SoundId bad = sound.load("sounds/Broken.mp3", [&](const SoundLoadResult& r) { results.push_back(r); });
    EXPECT_NE(theme, bad);
    frames(3);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(sound.isLoading(theme));
    EXPECT_EQ(sound.play(theme), kNoChannel);  // nothing to play yet
    EXPECT_EQ(sound.pendingLoads(), (std::vector<std::string>{"sounds/Main_Theme.mp3", "sounds/Broken.mp3"}));

    EXPECT_TRUE(sound.finishLoad("sounds/Main_Theme.mp3", 45000));
    EXPECT_TRUE(sound.failLoad("sounds/Broken.mp3", "Error #2032: Stream Error."));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].lengthMs, 45000);
    EXPECT_EQ(results[0].sound, theme);
    EXPECT_FALSE(results[1].ok);
    EXPECT_EQ(results[1].error, "Error #2032: Stream Error.");
    EXPECT_EQ(sound.lengthMs(theme), 45000);
    EXPECT_EQ(sound.lengthMs(bad), 0);
    EXPECT_TRUE(sound.isLoaded(theme));
    EXPECT_FALSE(sound.isLoaded(bad));
    EXPECT_EQ(sound.play(bad), kNoChannel);
    EXPECT_FALSE(sound.finishLoad("sounds/Main_Theme.mp3", 1));  // nothing pending any more
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(FakeSoundTest, AutoLoadCompletesOnTheNextFrameNotInsideLoad) {
    sound.setAutoLoad(true, 500);
    sound.setLength("sounds/Steam.mp3", 1200);
    sound.setFailing("sounds/Gone.mp3");
    std::vector<SoundLoadResult> results;
    auto record = [&](const SoundLoadResult& r) { results.push_back(r); };
    sound.load("sounds/Steam.mp3", record);
    sound.load("sounds/Gone.mp3", record);
    sound.load("sounds/Other.mp3", record);
    EXPECT_TRUE(results.empty());
    frames(1);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].lengthMs, 1200);
    EXPECT_FALSE(results[1].ok);
    EXPECT_FALSE(results[1].error.empty());
    EXPECT_EQ(results[2].lengthMs, 500);
}

TEST_F(FakeSoundTest, LevelAndPanAreNormalised) {
    SoundId s = loaded("a.mp3", 1000);
    ChannelId c = sound.play(s);
    EXPECT_EQ(sound.level(c), 1.0);
    EXPECT_EQ(sound.pan(c), 0.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double in, level;
    };
    for (Case k : {Case{0.5, 0.5}, Case{0, 0}, Case{1.5, 1.5}, Case{-0.3, 0}, Case{nan, 0},
                   Case{7, SoundBackend::kMaxLevel}}) {
        sound.setLevel(c, k.in);
        EXPECT_EQ(sound.level(c), k.level) << k.in;
    }
    for (Case k : {Case{-1, -1}, Case{0.25, 0.25}, Case{1, 1}, Case{-2, -1}, Case{3, 1}, Case{nan, 0}}) {
        sound.setPan(c, k.in);
        EXPECT_EQ(sound.pan(c), k.level) << k.in;
    }
    sound.stop(c);
    sound.setLevel(c, 0.7);  // a channel that is gone ignores it
    EXPECT_EQ(sound.level(c), 0);
}

TEST_F(FakeSoundTest, PositionRunsFromTheStartPositionAndStaysWithinTheFile) {
    SoundId s = loaded("sounds/Intro.mp3", 10000);
    ChannelId c = sound.play(s, 2500, onEnd);
    EXPECT_EQ(sound.positionMs(c), 2500);
    frames(1, 1000);
    EXPECT_EQ(sound.positionMs(c), 3500);
    sound.setPosition(c, 9990);
    EXPECT_EQ(sound.positionMs(c), 9990);
    sound.setPosition(c, 12000);  // reads back clamped to the file
    EXPECT_EQ(sound.positionMs(c), 10000);
    EXPECT_EQ(sound.positionMs(kNoChannel), 0);

    // Start positions outside the file are clamped.
    ChannelId before = sound.play(s, -50);
    EXPECT_EQ(sound.positionMs(before), 0);
    EXPECT_EQ(sound.playInfo(before)->startMs, 0);
}

TEST_F(FakeSoundTest, AChannelEndsAtTheEndOfItsFileWithOneNoticeOnAFrame) {
    SoundId s = loaded("sounds/Coin.mp3", 100);
    ChannelId c = sound.play(s, 0, onEnd);
    frames(6);  // 96 ms
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(sound.isPlaying(c));
    frames(1);
    EXPECT_EQ(ended, (std::vector<ChannelId>{c}));
    EXPECT_FALSE(sound.isPlaying(c));
    EXPECT_EQ(sound.positionMs(c), 0);  // gone
    frames(5);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(sound.playInfo(c)->state, FakeSoundBackend::PlayState::Ended);
}

TEST_F(FakeSoundTest, OurOwnStopsNeverReportAnEnd) {
    SoundId s = loaded("sounds/Steam.mp3", 100);
    ChannelId a = sound.play(s, 0, onEnd);
    sound.stop(a);
    ChannelId b = sound.play(s, 0, onEnd);
    // A start at the end queues its notice at once; a stop before the next frame drops it.
    ChannelId c = sound.play(s, 100, onEnd);
    sound.stop(c);
    frames(10);
    EXPECT_EQ(ended, (std::vector<ChannelId>{b}));
    EXPECT_EQ(sound.playInfo(a)->state, FakeSoundBackend::PlayState::Halted);

    // Stopping from inside an end notice, and stopping twice, are harmless.
    ChannelId d = sound.play(s, 0, [&](ChannelId id) {
        ended.push_back(id);
        sound.stop(id);
        sound.stop(id);
    });
    frames(10);
    EXPECT_EQ(ended.back(), d);
}

TEST_F(FakeSoundTest, AStartAtOrPastTheEndEndsOnTheNextFrame) {
    SoundId s = loaded("sounds/Pipe_turn.mp3", 300);
    ChannelId c = sound.play(s, 300, onEnd);
    ASSERT_NE(c, kNoChannel);
    EXPECT_TRUE(ended.empty());  // never inside play
    EXPECT_EQ(sound.positionMs(c), 300);
    ChannelId d = sound.play(s, 5000, onEnd);
    frames(1);
    EXPECT_EQ(ended, (std::vector<ChannelId>{c, d}));
}

TEST_F(FakeSoundTest, ChannelIdsAreNeverReused) {
    SoundId s = loaded("x.mp3", 10);
    std::vector<ChannelId> ids;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(sound.play(s));
        frames(2);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kNoChannel), 0);
}

TEST_F(FakeSoundTest, PastTheVoiceLimitTheOldestChannelIsStolenAndReportsItsEnd) {
    FakeSoundBackend small(Clock::main(), 3);
    SoundId s = small.load("sounds/Counter_sound.mp3");
    small.finishLoad("sounds/Counter_sound.mp3", 1000);
    std::vector<ChannelId> got;
    for (int i = 0; i < 3; ++i) {
        got.push_back(small.play(s, 0, onEnd));
        Clock::main().advance(25);  // replays every 25 ms
    }
    ChannelId fourth = small.play(s, 0, onEnd);
    ASSERT_NE(fourth, kNoChannel);
    EXPECT_FALSE(small.isPlaying(got[0]));
    EXPECT_EQ(small.playingCount(), 3u);
    EXPECT_TRUE(ended.empty());  // the notice comes with the next frame
    Clock::main().advance(16);
    EXPECT_EQ(ended, (std::vector<ChannelId>{got[0]}));
    EXPECT_TRUE(small.isPlaying(got[1]));
    EXPECT_TRUE(small.isPlaying(fourth));
}

TEST_F(FakeSoundTest, UnloadStopsItsChannelsSilentlyAndDropsAPendingLoad) {
    SoundId s = loaded("sounds/Bubble_loop.mp3", 1000);
    ChannelId c = sound.play(s, 0, onEnd);
    int loads = 0;
    SoundId pending = sound.load("sounds/Later.mp3", [&](const SoundLoadResult&) { ++loads; });
    sound.unload(s);
    sound.unload(pending);
    EXPECT_FALSE(sound.isPlaying(c));
    EXPECT_FALSE(sound.isLoaded(s));
    EXPECT_EQ(sound.play(s), kNoChannel);
    EXPECT_FALSE(sound.finishLoad("sounds/Later.mp3", 10));
    frames(100);
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(loads, 0);
    // The same path can be loaded again.
    SoundId again = loaded("sounds/Bubble_loop.mp3", 1000);
    EXPECT_NE(again, s);
    EXPECT_NE(sound.play(again), kNoChannel);
    EXPECT_EQ(sound.loadCount("sounds/Bubble_loop.mp3"), 2u);
}

TEST_F(FakeSoundTest, NoticesSkipListenersThatAreGone) {
    SoundId s = loaded("x.mp3", 50);
    auto owner = std::make_unique<Trackable>();
    int calls = 0;
    sound.play(
        s, 0, [&](ChannelId) { ++calls; }, owner.get());
    owner.reset();
    frames(10);
    EXPECT_EQ(calls, 0);
}

TEST_F(FakeSoundTest, HandEndedChannelsAndFrozenClocks) {
    SoundId s = loaded("x.mp3", 1000);
    sound.setFollowClock(false);
    ChannelId c = sound.play(s, 100, onEnd);
    frames(100);
    EXPECT_EQ(sound.positionMs(c), 100);
    EXPECT_TRUE(ended.empty());
    sound.endChannel(c);
    EXPECT_EQ(ended, (std::vector<ChannelId>{c}));
    sound.endChannel(c);
    EXPECT_EQ(ended.size(), 1u);
}

}  // namespace
