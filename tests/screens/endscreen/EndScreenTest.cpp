#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "controls/IconButton.h"
#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "platform/core/Log.h"
#include "platform/core/ValueEvent.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenEngine.h"
#include "screens/endscreen/controller/EndScreenMed.h"
#include "screens/endscreen/view/EndScreenVC.h"
#include "screens/playscreen/model/FishAnimList.h"
#include "screens/playscreen/model/PlayScreenParamVO.h"
#include "screens/transitions/ScreenTransition.h"
#include "support/LevelRoadFixture.h"
#include "support/TestScreens.h"

using namespace qm;
using namespace qm::test;
using Strings = std::vector<std::string>;

namespace {

// The screens the end screen leads to, as stand-ins that come in at once.
void registerDestinations(LevelRoadFixture& f) {
    f.context.mediatorMap().mapView<qmtest::TestScreen, qmtest::TestScreenMed>();
    auto& model = f.context.injector().get<ScreenManagerModel>();
    for (const std::string& name :
         {ScreenList::MAIN_MENU, ScreenList::LEVEL_SELECT_SCREEN, ScreenList::PLAY_SCREEN})
        model.registerScreens(name, [name] { return std::make_shared<qmtest::TestScreen>(name); });
}

// A record of a level run through the score model, as the play screen builds it.
struct LevelRun {
    int remaining = 60;
    int moves = 10;
    bool skipped = false;
    bool failed = false;
    int coins = 2;
};

std::shared_ptr<EndGameParamVO> play(LevelRoadFixture& f, int world, int level, const LevelRun& run) {
    ScoreModel& score = f.score();
    LevelDataVO record;
    record.totalTime = 90;
    record.totalPoint = 3000;
    score.initLevelDatas(record);
    score.setMoveCount(run.moves);
    score.updateScore(static_cast<std::uint32_t>(run.remaining));
    if (run.skipped) {
        score.setRemainingTime(0);
        score.levelSkipped();
    }
    score.levelCompleted();
    auto p = std::make_shared<EndGameParamVO>(EndGameParamVO{.worldId = world,
                                                             .levelId = level,
                                                             .highScore = f.user().getHighScore(world, level),
                                                             .coinWon = run.coins});
    if (run.failed) {
        p->starCount = -1;
        return p;
    }
    p->remainingTime = static_cast<int>(score.remainingTime());
    p->starCount = static_cast<int>(score.getStarRating());
    p->starAdditionalPoint = static_cast<int>(score.pointValPerStar());
    p->timeAdditionalPoint = score.pointValPerSec();
    p->moveScore = score.moveScore();
    p->isPerfect = p->starCount == 3;
    return p;
}

std::shared_ptr<EndScreenVC> showEndScreen(LevelRoadFixture& f, std::shared_ptr<EndGameParamVO> p) {
    f.changeScreen(ScreenList::END_SCREEN, std::move(p), ScreenTransition::CROSS_FADE);
    return f.screen<EndScreenVC>();
}

Strings names(const std::vector<std::shared_ptr<IconButton>>& row) {
    Strings out;
    for (const auto& b : row) out.push_back(b->name());
    return out;
}

const Strings kResultEvents = {"CoinEvent_Add", "LevelEvent_UnlockNextLevel", "DbEvent_SaveGame",
                               "UserEvent_AttemptSendHighScore"};

}  // namespace

// The writes at registration, for each kind of ending, against whether a next level exists.
TEST(EndScreenResult, WritesTheRunIntoThePlayersDataInOrder) {
    struct Row {
        const char* what;
        int world, level;
        int storedHighScore;  // -1: the run's own score, for the "equal" row
        LevelRun run;
        bool next;
        bool highScoreRaised;
    };
    const Row rows[] = {
        {"fail", 0, 0, 100, {60, 10, false, true, 2}, true, false},
        {"success below the stored", 0, 0, 99999, {60, 10, false, false, 2}, true, false},
        {"success equal to the stored", 0, 0, -1, {60, 10, false, false, 2}, true, false},
        {"success above the stored", 0, 0, 100, {80, 5, false, false, 3}, true, true},
        {"skip", 0, 1, 0, {0, 0, true, false, 4}, true, false},
        {"last level of a world", 0, 2, 0, {60, 10, false, false, 1}, true, true},
        {"last level of the last world", 1, 1, 0, {60, 10, false, false, 2}, false, true},
        {"0 coins", 0, 0, 0, {60, 10, false, false, 0}, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        LevelRoadFixture f;
        f.makeWorlds({3, 2});
        f.user().setLastUnlocked(r.world, r.level);
        f.setCoins(10);
        // Stored before the run: a better star count and the perfect flag, which both stay.
        f.user().setStarCount(r.world, r.level, 2);
        f.user().setLevelPerfect(r.world, r.level, true);
        auto record = play(f, r.world, r.level, r.run);
        const int score = static_cast<int>(f.score().getScore());
        const int stored = r.storedHighScore < 0 ? score : r.storedHighScore;
        f.user().getLevelData(r.world, r.level).highScore = stored;
        record->highScore = stored;
        // Everything is written before the first save.
        int highScoreAtFirstSave = -1;
        f.context.eventDispatcher().addEventListener(
            DbEvent::SAVE_GAME, plat::ListenerKey::named(&f, "first"), [&](plat::Event&) {
                if (highScoreAtFirstSave < 0) highScoreAtFirstSave = f.user().getHighScore(r.world, r.level);
            });
        f.events.clear();
        showEndScreen(f, record);

        const bool succeeded = !r.run.failed;
        const int expectedHigh = r.highScoreRaised ? score : stored;
        EXPECT_EQ(f.user().getHighScore(r.world, r.level), expectedHigh);
        EXPECT_EQ(highScoreAtFirstSave, expectedHigh);
        EXPECT_EQ(f.user().getStarCount(r.world, r.level), std::max(2, succeeded ? record->starCount : 0));
        EXPECT_TRUE(f.user().isLevelPerfect(r.world, r.level));
        EXPECT_EQ(f.user().isLevelFinished(r.world, r.level), succeeded && r.next);
        EXPECT_EQ(f.user().getUserCoins(), 10 + (succeeded ? r.run.coins : 0));

        Strings expected;
        if (succeeded) {
            expected = {"CoinEvent_Add " + std::to_string(r.run.coins), "DbEvent_SaveGame"};
            if (r.next)
                expected.push_back("LevelEvent_UnlockNextLevel " + std::to_string(r.world) + "," +
                                   std::to_string(r.level));
        }
        expected.push_back("DbEvent_SaveGame");
        expected.push_back("UserEvent_AttemptSendHighScore");
        EXPECT_EQ(f.eventsOf(kResultEvents), expected);

        // The level command opens the next level of the same world; a world's last level waits
        // for its gate.
        const int levelsHere = r.world == 0 ? 3 : 2;
        const bool opens = succeeded && r.next && r.level + 1 < levelsHere;
        EXPECT_EQ(std::pair(f.user().getLastUnlockedWorld(), f.user().getLastUnlockedLevel()),
                  std::pair(r.world, r.level + (opens ? 1 : 0)));
        // Exactly one of Next and the world map.
        auto view = f.screen<EndScreenVC>();
        ASSERT_NE(view, nullptr);
        const Strings row = names(view->buttonRow1());
        EXPECT_EQ(std::count(row.begin(), row.end(), "next_icon"), succeeded && r.next ? 1 : 0);
        EXPECT_EQ(std::count(row.begin(), row.end(), "levels_icon"), succeeded && r.next ? 0 : 1);
    }
}

TEST(EndScreenResult, TheCountUpsHighScoreWriteChangesNothingStoredAndDoesNotSave) {
    LevelRoadFixture f;
    f.makeWorlds({3});
    auto record = play(f, 0, 0, {70, 4, false, false, 0});
    showEndScreen(f, record);
    const int stored = f.user().getHighScore(0, 0);
    ASSERT_EQ(stored, static_cast<int>(f.score().getScore()));
    f.events.clear();
    f.run(8000);
    auto view = f.screen<EndScreenVC>();
    ASSERT_TRUE(view->isCountUpFinished());
    EXPECT_EQ(view->shownScore(), stored);
    EXPECT_EQ(view->highScoreValue()->text(), std::to_string(stored));
    EXPECT_EQ(f.user().getHighScore(0, 0), stored);
    EXPECT_EQ(f.eventsOf({"DbEvent"}), Strings{});
}

// ---------------------------------------------------------------- the timed sequence

TEST(EndScreenView, TheTimeFormat) {
    const std::pair<int, const char*> rows[] = {{0, "0"},     {45, "45"},    {59, "59"},
                                                {60, "1:00"}, {65, "1:05"},  {75, "1:15"},
                                                {90, "1:30"}, {119, "1:59"}, {600, "10:00"}};
    for (auto [seconds, text] : rows) EXPECT_EQ(EndScreenVC::getTimeText(seconds), text) << seconds;
}

TEST(EndScreenView, TheCountUpEndsOnTheRecordsTotalAtItsTime) {
    struct Row {
        const char* what;
        int stars, starPoints, moveScore, remaining, timePoints;
        double finishSec;
    };
    const Row rows[] = {
        {"no time, no moves", 2, 300, 0, 0, 10, 1.7},
        {"no time, a move bonus", 1, 300, 400, 0, 10, 2.7},
        {"75 seconds", 3, 100, 400, 75, 10, 2.7 + 75 * 0.025},
        {"a failure", -1, 0, 0, 0, 0, 1.7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        LevelRoadFixture f;
        f.makeWorlds({3});
        auto p = std::make_shared<EndGameParamVO>(EndGameParamVO{.remainingTime = r.remaining,
                                                                 .starCount = r.stars,
                                                                 .starAdditionalPoint = r.starPoints,
                                                                 .timeAdditionalPoint = r.timePoints,
                                                                 .moveScore = r.moveScore});
        const int total =
            (r.stars > 0 ? r.stars * r.starPoints : 0) + r.moveScore + r.remaining * r.timePoints;
        auto view = showEndScreen(f, p);
        EXPECT_EQ(view->total(), total);
        EXPECT_EQ(view->scoreValue()->text(), "0");
        // The drop ends on a frame edge, so the finish may come one frame late.
        f.run(r.finishSec * 1000 - 20);
        EXPECT_FALSE(view->isCountUpFinished());
        f.run(40);
        EXPECT_TRUE(view->isCountUpFinished());
        f.run(3000);  // the last star has turned
        EXPECT_EQ(view->shownScore(), total);
        EXPECT_EQ(view->timeValue()->text(), "0");
        EXPECT_EQ(f.assets->played("sounds/Counter_sound.mp3"), static_cast<std::size_t>(r.remaining));
    }
}

TEST(EndScreenView, SeventyFiveSecondsCountDownStepByStep) {
    LevelRoadFixture f;
    f.makeWorlds({3});
    auto p = std::make_shared<EndGameParamVO>(
        EndGameParamVO{.remainingTime = 75, .starCount = 3, .timeAdditionalPoint = 10});
    auto view = showEndScreen(f, p);
    EXPECT_EQ(view->timeValue()->text(), "1:15");
    Strings shown;
    f.run(1700);  // the count-up starts
    while (!view->isCountUpFinished() && shown.size() < 200) {
        if (shown.empty() || shown.back() != view->timeValue()->text())
            shown.push_back(view->timeValue()->text());
        plat::Clock::main().advance(plat::testing::Harness::FRAME_MS);  // no need to draw
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.back(), "0");
    auto at = [&](const std::string& t) { return std::find(shown.begin(), shown.end(), t) != shown.end(); };
    EXPECT_TRUE(at("1:00"));
    EXPECT_TRUE(at("59"));
    EXPECT_TRUE(at("1:14"));
    // Never a minute without its two-digit seconds.
    EXPECT_FALSE(at("1:5"));
}

TEST(EndScreenView, TheBadgeNeedsATotalStrictlyAboveTheStoredHighScore) {
    for (int offset : {-1, 0, 1}) {
        SCOPED_TRACE(offset);
        LevelRoadFixture f;
        f.makeWorlds({3});
        auto p = std::make_shared<EndGameParamVO>(
            EndGameParamVO{.starCount = 2, .starAdditionalPoint = 250, .moveScore = 300});
        p->highScore = 800 + offset;  // the total is 800
        int raised = -1;
        auto view = showEndScreen(f, p);
        view->addEventListener(
            EndScreenVC::NEW_HIGH_SCORE, plat::ListenerKey::named(&raised, "h"),
            [&raised](plat::Event& e) { raised = static_cast<plat::ValueEvent<int>&>(e).data(); });
        f.run(6000);
        const bool beaten = offset < 0;
        EXPECT_EQ(view->badge() != nullptr, beaten);
        EXPECT_EQ(raised, beaten ? 800 : -1);
        EXPECT_EQ(view->highScoreValue()->text(), std::to_string(beaten ? 800 : 800 + offset));
        EXPECT_EQ(f.assets->played("sounds/EndScreen_Hiscore.mp3"), beaten ? 1u : 0u);
    }
}

// The count-up can end while a star still turns; the badge reads the record's total, not the
// score shown at that moment.
TEST(EndScreenView, TheBadgeComparesTheRecordsTotalNotTheTextMidAnimation) {
    LevelRoadFixture f;
    f.makeWorlds({3});
    auto p = std::make_shared<EndGameParamVO>(
        EndGameParamVO{.starCount = 3, .starAdditionalPoint = 1000, .highScore = 2500});
    auto view = showEndScreen(f, p);
    f.run(1740);
    ASSERT_TRUE(view->isCountUpFinished());
    EXPECT_LT(view->shownScore(), 2500);  // the last stars are still turning
    ASSERT_NE(view->badge(), nullptr);
    EXPECT_EQ(view->highScoreValue()->text(), "3000");
    EXPECT_EQ(f.user().getHighScore(0, 0), 3000);
    f.run(2000);
    EXPECT_EQ(view->shownScore(), 3000);
}

TEST(EndScreenView, TheBadgeCyclesItsTintsGreenFirstUntilTheScreenIsGone) {
    LevelRoadFixture f;
    f.makeWorlds({3});
    registerDestinations(f);
    auto p = std::make_shared<EndGameParamVO>(EndGameParamVO{.starCount = 1, .starAdditionalPoint = 10});
    auto view = showEndScreen(f, p);
    f.run(1740);
    auto burst = view->badgeBurst();
    ASSERT_NE(burst, nullptr);
    Strings tints;
    for (int i = 0; i < 5; ++i) {
        f.run(50);
        tints.push_back(std::to_string(burst->color()));
    }
    EXPECT_EQ(tints, (Strings{std::to_string(0x008000), std::to_string(0x00FFFF), std::to_string(0xFFFF00),
                              std::to_string(0xFF0000), std::to_string(0x008000)}));
    view->buttonRow1().front()->trigger();  // home
    f.run(1500);                            // the cross-fade has ended
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_TRUE(view->isDisposed());
    const auto last = burst->color();
    f.run(500);
    EXPECT_EQ(burst->color(), last);
}

TEST(EndScreenView, RetryStopsTheCountUpWhereItStood) {
    LevelRoadFixture f;
    f.makeWorlds({3});
    registerDestinations(f);
    auto p = std::make_shared<EndGameParamVO>(EndGameParamVO{.remainingTime = 75,
                                                             .starCount = 3,
                                                             .starAdditionalPoint = 100,
                                                             .timeAdditionalPoint = 10,
                                                             .worldId = 0,
                                                             .levelId = 2});
    auto view = showEndScreen(f, p);
    f.run(2600);  // counting
    ASSERT_TRUE(view->isCountingUp());
    f.events.clear();
    auto retry = view->buttonRow1()[1];
    ASSERT_EQ(names(view->buttonRow1()), (Strings{"home_icon", "levels_icon", "retry_icon"}));
    retry = view->buttonRow1()[2];
    f.tap(*retry);
    const std::string score = view->scoreValue()->text(), time = view->timeValue()->text();
    EXPECT_FALSE(view->isCountingUp());
    EXPECT_EQ(f.eventsOf({"ScreenChangeEvent"}),
              (Strings{"ScreenChangeEvent_ChangeScreen ScreenList_PlayScreen ScreenTransition_CrosFade"}));
    auto again = std::dynamic_pointer_cast<qmtest::TestScreen>(f.manager().currentScreen());
    ASSERT_NE(again, nullptr);
    f.run(900);  // still fading out
    EXPECT_EQ(view->scoreValue()->text(), score);
    EXPECT_EQ(view->timeValue()->text(), time);
    EXPECT_FALSE(view->isCountUpFinished());
}

TEST(EndScreenView, RetryCarriesTheLevelAndEveryButtonLeadsWhereItShould) {
    struct Row {
        int stars;
        bool next;
        Strings row1;
    };
    const Row rows[] = {
        {-1, true, {"home_icon", "levels_icon", "retry_icon"}},
        {-1, false, {"home_icon", "levels_icon", "retry_icon"}},
        {0, true, {"home_icon", "retry_icon", "next_icon"}},
        {3, true, {"home_icon", "retry_icon", "next_icon"}},
        {2, false, {"home_icon", "levels_icon", "retry_icon"}},
    };
    const std::map<std::string, std::string> leadsTo = {{"home_icon", ScreenList::MAIN_MENU},
                                                        {"levels_icon", ScreenList::LEVEL_SELECT_SCREEN},
                                                        {"next_icon", ScreenList::LEVEL_SELECT_SCREEN},
                                                        {"retry_icon", ScreenList::PLAY_SCREEN}};
    for (const Row& r : rows) {
        for (const std::string& button : r.row1) {
            SCOPED_TRACE(std::to_string(r.stars) + (r.next ? " next " : " last ") + button);
            LevelRoadFixture f;
            f.makeWorlds({3, 1});
            registerDestinations(f);
            auto p = std::make_shared<EndGameParamVO>(
                EndGameParamVO{.starCount = r.stars, .worldId = r.next ? 0 : 1, .levelId = r.next ? 1 : 0});
            std::any carried;
            f.record(ScreenChangeEvent::CHANGE_SCREEN, [&carried](plat::Event& e) {
                carried = static_cast<ScreenChangeEvent&>(e).parameter;
                return std::string("(param)");
            });
            auto view = showEndScreen(f, p);
            EXPECT_EQ(names(view->buttonRow1()), r.row1);
            EXPECT_EQ(names(view->buttonRow2()),
                      (Strings{"leaderboards_icon", "facebook_icon", "twitter_icon"}));
            f.events.clear();
            for (const auto& b : view->buttonRow1())
                if (b->name() == button) f.tap(*b);
            EXPECT_EQ(f.eventsOf({"ScreenChangeEvent"}),
                      (Strings{"ScreenChangeEvent_ChangeScreen " + leadsTo.at(button) +
                               " ScreenTransition_CrosFade"}));
            auto param = paramAs<PlayScreenParamVO>(carried);
            EXPECT_EQ(param != nullptr, button == "retry_icon");
            if (param) {
                EXPECT_EQ(std::pair(param->worldId, param->levelId), std::pair(p->worldId, p->levelId));
            }
        }
    }
}

TEST(EndScreenView, StarBurstsComeAtTheStarsAndStopWhenLeavingEarly) {
    for (bool leaveEarly : {false, true}) {
        SCOPED_TRACE(leaveEarly);
        LevelRoadFixture f;
        f.makeWorlds({3});
        registerDestinations(f);
        auto p = std::make_shared<EndGameParamVO>();
        p->starCount = 3;
        auto view = showEndScreen(f, p);
        f.events.clear();
        f.run(1200);
        ASSERT_EQ(f.eventsOf({"ParticleEvent"}).size(), 1u);
        if (leaveEarly) view->buttonRow1().front()->trigger();
        f.run(3000);
        Strings expected;
        for (const auto& star : {view->firstStar(), view->secondStar(), view->thirdStar()}) {
            expected.push_back("ParticleEvent_addstar " + std::to_string(static_cast<int>(star->x()) - 5) +
                               "," + std::to_string(static_cast<int>(star->y()) - 5) + " x20");
            if (leaveEarly) break;
        }
        EXPECT_EQ(f.eventsOf({"ParticleEvent"}), expected);
    }
}

TEST(EndScreenView, EachResultHasItsWordSoundMoodAndDecoration) {
    struct Row {
        int stars;
        const char* word;
        const char* sound;
        const char* mood;
        const char* decoration;
        bool rays;
    };
    const Row rows[] = {
        {-1, "TOO BAD!", "sounds/Wheel_Lose.mp3", "angry", "obj_sadoverlay", false},
        {0, "MEH!", "", "sad", "obj_sadoverlay", false},
        {1, "NICE!", "sounds/EndScreen_Sad.mp3", "unhappy", "Spot", false},
        {2, "GREAT JOB!", "sounds/EndScreen_TwoStar.mp3", "happy", "Spot", false},
        {3, "AWESOME!", "sounds/Wheel_Win.mp3", "amazed", "Spot", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.word);
        LevelRoadFixture f;
        f.makeWorlds({3});
        auto p = std::make_shared<EndGameParamVO>(
            EndGameParamVO{.starCount = r.stars, .starAdditionalPoint = 100});
        auto view = showEndScreen(f, p);
        EXPECT_EQ(view->feedbackWord()->text(), r.word);
        EXPECT_EQ(view->mood(), r.mood);
        auto deco = std::dynamic_pointer_cast<plat::Image>(view->decoration());
        ASSERT_NE(deco, nullptr);
        EXPECT_EQ(deco->texture()->name(), r.decoration);
        EXPECT_EQ(view->rays() != nullptr, r.rays);
        f.run(650);  // the word has dropped
        const auto& sounds = f.assets->sounds;
        auto it = std::find_if(sounds.begin(), sounds.end(), [](auto& s) { return s.second == 0.4; });
        if (*r.sound) {
            ASSERT_NE(it, sounds.end());
            EXPECT_EQ(it->first, r.sound);
        } else {
            EXPECT_EQ(it, sounds.end());
        }
        // The mood loop starts when the cross-fade has ended.
        f.run(1000);
        const FishAnimList::Range range = FishAnimList::rangeOf(r.mood);
        EXPECT_GE(view->fish()->currentFrame(), range.first);
        EXPECT_LE(view->fish()->currentFrame(), range.last);
        if (r.rays) {
            const double before = view->rays()->rotation();
            f.run(1000);
            const double pi = std::numbers::pi;
            const double turned = std::fmod(view->rays()->rotation() - before + 3 * pi, 2 * pi) - pi;
            EXPECT_NEAR(turned, 2 * pi / 5, 0.05);
        }
    }
}

TEST(EndScreenView, CoinsLandOneAfterAnotherWithTheirSound) {
    LevelRoadFixture f;
    f.makeWorlds({3});
    auto p = std::make_shared<EndGameParamVO>(EndGameParamVO{.starCount = 1, .coinWon = 3});
    auto view = showEndScreen(f, p);
    f.run(1720);
    ASSERT_TRUE(view->isCountUpFinished());
    ASSERT_EQ(view->coins().size(), 3u);
    EXPECT_EQ(view->coins()[0]->alpha(), 0);
    // Coin i starts 0.5 + 0.3 i after the finish and lands 0.8 later.
    const double landed[] = {1.3, 1.6, 1.9};
    for (int i = 0; i < 3; ++i) {
        f.run(i == 0 ? 1310 : 300);
        EXPECT_EQ(f.assets->played("sounds/Coin_collect_1.mp3"), static_cast<std::size_t>(i + 1))
            << landed[i];
        EXPECT_NEAR(view->coins()[static_cast<std::size_t>(i)]->rotation(), -std::numbers::pi / 8, 1e-6);
    }
}

TEST(EndScreenView, WorldsHaveTheirOwnBackgrounds) {
    for (int world : {0, 1, 2}) {
        LevelRoadFixture f;
        f.makeWorlds({1, 1, 1});
        auto p = std::make_shared<EndGameParamVO>();
        p->worldId = world;
        showEndScreen(f, p);
        auto* bg = dynamic_cast<plat::Image*>(f.harness.find("background"));
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->texture()->name(), "world" + std::to_string(world + 1) + "bg");
    }
}

// ---------------------------------------------------------------- shares

TEST(EndScreenShares, PostAndTweetCarryTheStoredHighScore) {
    LevelRoadFixture f;
    f.makeWorlds({3});
    auto& services = f.startServices();
    services.social->loggedIn = true;
    auto record = play(f, 0, 0, {80, 2, false, false, 0});
    f.user().getLevelData(0, 0).highScore = 10;
    record->highScore = 10;
    showEndScreen(f, record);
    const int score = static_cast<int>(f.score().getScore());
    ASSERT_GT(score, 10);
    auto view = f.screen<EndScreenVC>();
    f.events.clear();
    services.calls.clear();
    view->buttonRow2()[1]->trigger();
    view->buttonRow2()[2]->trigger();
    const std::string link = CorvexConfig::FACEBOOK_CLICK_LINK_ANDROID;
    // The stored high score, this run's included, in the feed post and the tweet.
    EXPECT_EQ(services.calls,
              (Strings{"social feed Tolvane! Quillmere!|Can you beat me ?||I bet you can't beat my "
                       "highscore. My score : " +
                           std::to_string(score) + " |" + link + "|" + CorvexConfig::FACEBOOK_IMAGE_LINK,
                       "social tweet Can you beat me? I bet you can't, my score is " + std::to_string(score) +
                           ". " + link}));
    auto& post = APIManager::instance().social().tempWallPostData;
    ASSERT_TRUE(post.has_value());
    EXPECT_EQ(post->result, "");
    EXPECT_EQ(post->message, "");
    // Neither share leaves the screen.
    EXPECT_EQ(f.eventsOf({"ScreenChangeEvent"}), Strings{});
    CorvexConfig::platform = PlatformList::IOS;
    EXPECT_EQ(EndScreenMed::tweetFor(7), "Can you beat me? I bet you can't, my score is 7. ");
    EXPECT_EQ(EndScreenMed::wallPostFor(7).navigateUrlLink, "");
    CorvexConfig::platform = PlatformList::ANDROID;
}

TEST(EndScreenShares, TheLeaderboardAsksForASignInFirstThenShowsIt) {
    LevelRoadFixture f;
    f.makeWorlds({3});
    auto& services = f.startServices();
    showEndScreen(f, std::make_shared<EndGameParamVO>());
    auto board = f.screen<EndScreenVC>()->buttonRow2()[0];
    services.calls.clear();
    board->trigger();
    EXPECT_EQ(services.calls, (Strings{"gameServices signIn"}));
    EXPECT_TRUE(GameConfig::willOpenLeaderBoardOnSignIn);
    f.run(100);  // the sign-in succeeds
    GameConfig::willOpenLeaderBoardOnSignIn = false;
    services.calls.clear();
    board->trigger();
    EXPECT_EQ(services.calls,
              (Strings{"gameServices showLeaderboard " + CorvexConfig::HIGH_SCORE_LEADER_BOARD}));
    EXPECT_FALSE(GameConfig::willOpenLeaderBoardOnSignIn);
}
