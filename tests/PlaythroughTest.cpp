// The game as a player meets it: the real application, headless, on an empty storage folder,
// driven only by taps at screen positions and the Back key. Each screen passed is written to
// build/playthrough/. The board is solved by tapping the pieces of the level tool's answer for
// the shipped level file.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <optional>
#include <fstream>
#include <sstream>

#include "controls/IconButton.h"
#include "controls/StateButton.h"
#include "corvex/sound/SoundManager.h"
#include "corvex/core/view/CorvexOverlay.h"
#include "corvex/core/view/StandInButton.h"
#include "corvex/core/view/StandInDialogVC.h"
#include "modules/level/controller/commands/ParseWorldDataCMD.h"
#include "modules/level/core/BoardSolver.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/powerup/model/PowerUpModel.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "modules/sound/model/SoundList.h"
#include "modules/sound/model/SoundModel.h"
#include "modules/user/model/UserModel.h"
#include "platform/text/TextField.h"
#include "platform/io/TempDir.h"
#include "screens/endscreen/view/EndScreenVC.h"
#include "screens/levelselect/view/LevelSelectScreenVC.h"
#include "screens/mainmenu/view/MainMenuVC.h"
#include "screens/playscreen/view/PlayScreenVC.h"
#include "screens/popups/confirmation/view/PopupConfirmationVC.h"
#include "screens/popups/levelstart/view/PopupLevelStartVC.h"
#include "support/Finger.h"
#include "support/GameLaunch.h"
#include "support/PixelChecks.h"

using namespace qm;
using namespace qmtest;
namespace px = qm::test::pixels;

namespace {

// The shipped level file, read by the game's own reader.
std::shared_ptr<WorldModelDataVO> shippedLevels() {
    std::ifstream in(std::filesystem::path(QM_APP_DIR) / "worldDatas.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto worlds = ParseWorldDataCMD::parse(text.str(), error);
    EXPECT_NE(worlds, nullptr) << error;
    return worlds;
}

struct Playthrough : ::testing::Test {
    void start() {
        if (!unaskedAtStart) unaskedAtStart = plat::TexturePage::decodedUnasked();
        GameLaunch::Options options;
        options.storage = storage.path();
        game = std::make_unique<GameLaunch>(options);
        ASSERT_TRUE(game->harness->ok());
        finger = std::make_unique<Finger>(*game->harness);
    }
    void TearDown() override {
        // Every page a screen drew was decoded ahead of it, never in the middle of a frame.
        if (unaskedAtStart) {
            EXPECT_EQ(plat::TexturePage::decodedUnasked(), *unaskedAtStart);
        }
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        RecordProperty("peak_rss_kb", std::to_string(use.ru_maxrss));
        std::printf("Playthrough: peak resident memory of the test process %ld kB\n", use.ru_maxrss);
        finger.reset();
        game.reset();
    }

    std::optional<std::uint64_t> unaskedAtStart;
    plat::testing::Harness& h() { return *game->harness; }
    ScreenManager& screens() { return *game->context().injector().get<ScreenManagerModel>().manager; }
    UserModel& user() { return game->context().injector().get<UserModel>(); }
    template <class V>
    std::shared_ptr<V> screen() {
        auto s = std::dynamic_pointer_cast<V>(screens().currentScreen());
        return s && s->onStage() && !s->isDisposed() ? s : nullptr;
    }
    template <class V>
    std::shared_ptr<V> popup() {
        return std::dynamic_pointer_cast<V>(screens().topPopup());
    }
    // A screen that has faded in fully and stands alone on the display.
    template <class V>
    std::shared_ptr<V> waitForScreen(double timeoutMs = 5000) {
        std::shared_ptr<V> found;
        finger->waitFor(
            [&] {
                found = screen<V>();
                return found && found->alpha() >= 1 && found->visible();
            },
            timeoutMs);
        if (found) finger->wait(300);  // the transition's end hooks
        return found;
    }
    // The service dialog over the game, if one is open.
    StandInDialogVC* serviceDialog() {
        auto& layer = CorvexOverlay::layer();
        for (std::size_t i = layer.numChildren(); i-- > 0;)
            if (auto* d = dynamic_cast<StandInDialogVC*>(layer.getChildAt(i).get())) return d;
        return nullptr;
    }
    // Answers the services' own dialogs as a player would: sign in, rate later.
    void answerServiceDialogs(std::vector<std::string>& seen, const std::string& signInAnswer = "OK") {
        for (int i = 0; i < 4; ++i) {
            StandInDialogVC* d = serviceDialog();
            if (!d) return;
            seen.push_back(d->title());
            StandInButton* button = d->button(signInAnswer);
            if (d->title() != "Play Games" || !button) {
                // The rate prompt: the second of its buttons is "later".
                ASSERT_GE(d->buttons().size(), 2u) << d->title();
                button = d->buttons()[1].get();
            }
            finger->tapOn(*button);
            finger->wait(300);
        }
    }
    // The main menu with its controls faded in.
    std::shared_ptr<MainMenuVC> waitForMenu() {
        auto menu = waitForScreen<MainMenuVC>(8000);
        if (!menu) return nullptr;
        finger->waitFor([&] { return menu->playButton() && menu->playButton()->alpha() >= 1; }, 4000);
        finger->waitFor([&] { return menu->secondRow() && menu->secondRow()->alpha() >= 1; }, 4000);
        return menu;
    }
    // The node of a level on the map.
    static PipeLevelVC* levelNode(LevelSelectScreenVC& map, int world, int level) {
        for (std::size_t i = 0; i < map.sortedPipeViews.size(); ++i) {
            auto* node = dynamic_cast<PipeLevelVC*>(map.sortedPipeViews[i].get());
            if (node && node->worldId == world && node->levelId == level) return node;
        }
        return nullptr;
    }
    static bool watered(const PipeBaseVC& piece) {
        for (bool side : piece.filledDirections)
            if (side) return true;
        return false;
    }
    // The map's water has come to rest at a level's node: its lock has flown off and the fish
    // points at it.
    bool waterStopsAt(LevelSelectScreenVC& map, int world, int level, double timeoutMs = 15000) {
        PipeLevelVC* node = levelNode(map, world, level);
        if (!node) return false;
        return finger->waitFor([&] { return watered(*node) && node->answersTaps() && node->fishIndicator() != nullptr; }, timeoutMs);
    }
    // Opens a level from the map through its start popup, and waits for its board.
    std::shared_ptr<PlayScreenVC> openLevel(LevelSelectScreenVC& map, int world, int level, const std::string& shot) {
        PipeLevelVC* node = levelNode(map, world, level);
        if (!node) return nullptr;
        finger->tap(node->localToGlobal({0, 0}));  // the middle of its cell
        std::shared_ptr<PopupLevelStartVC> start;
        finger->waitFor([&] { return (start = popup<PopupLevelStartVC>()) != nullptr; }, 2000);
        EXPECT_NE(start, nullptr) << "no start popup for level " << level + 1;
        if (!start) return nullptr;
        finger->wait(1200);  // the elastic entry
        EXPECT_EQ(start->data()->levelId, level);
        EXPECT_GT(px::count(h(), px::boundsOf(h(), *start->playButton()), px::white), 100) << shot;
        EXPECT_GT(px::share(h(), px::boundsOf(h(), *start), px::panelBlue), 0.3) << shot;
        finger->photo(shot);
        finger->tapOn(*start->playButton());
        return waitForScreen<PlayScreenVC>();
    }
    // The centre of a board cell on the screen, from the board's own frame of cells.
    static plat::Point cellOnScreen(const PlayScreenVC& play, int row, int column) {
        const int size = BoardBaseScreen::TILE_SIZE;
        return play.tileContainer()->localToGlobal(
            {column * size + size / 2.0, row * size + size / 2.0});
    }
    std::shared_ptr<EndScreenVC> waitForEndScreen(double timeoutMs) {
        auto end = waitForScreen<EndScreenVC>(timeoutMs);
        if (end) finger->wait(4000);  // stars, count-up and coins
        return end;
    }
    IconButton* endButton(EndScreenVC& end, std::size_t index) {
        return index < end.buttonRow1().size() ? end.buttonRow1()[index].get() : nullptr;
    }
    // Whether a music track of the sound table is playing now.
    bool playing(const std::string& url) {
        const SoundDataVO* e = game->context().injector().get<SoundModel>().entry(url);
        if (!e) return false;
        SoundManager& sounds = SoundManager::instance();
        return e->isComplexSound ? sounds.isComplexSoundPlaying(e->soundId)
                                 : e->soundManagerId >= 0 && sounds.isSimpleSoundPlaying(e->soundManagerId);
    }
    int powerUpStock() {
        int total = 0;
        for (const auto& p : game->context().injector().get<PowerUpModel>().getPowerUps()) total += p->count;
        return total;
    }

    TempDir storage;
    std::unique_ptr<GameLaunch> game;
    std::unique_ptr<Finger> finger;
};

TEST_F(Playthrough, FirstLevelSolvedOnScreenAndKeptOverARestart) {
    auto worlds = shippedLevels();
    ASSERT_NE(worlds, nullptr);
    const LevelDataVO& level1 = *worlds->allWorlds.at(0)->levels.at(0);
    const BoardSolver::Solution answer = BoardSolver::solve(level1);
    ASSERT_TRUE(answer.found);
    ASSERT_FALSE(answer.turns.empty());

    start();
    std::vector<std::string> dialogs;
    // A first start: the game service asks to sign in over the menu.
    ASSERT_TRUE(finger->waitFor([&] { return serviceDialog() != nullptr; }, 5000));
    finger->wait(500);
    finger->photo("01-sign-in");
    EXPECT_GT(px::count(h(), serviceDialog()->panelBounds(), px::white), 500);
    answerServiceDialogs(dialogs);
    EXPECT_EQ(dialogs, std::vector<std::string>{"Play Games"});

    auto menu = waitForMenu();
    ASSERT_NE(menu, nullptr);
    finger->photo("02-main-menu");
    EXPECT_GT(px::count(h(), px::boundsOf(h(), *menu->playButton()), px::white), 100);
    EXPECT_GT(px::colours(h()), 60u);

    // PLAY: the intro the first time; the player skips it.
    finger->tapOn(*menu->playButton());
    ASSERT_TRUE(finger->waitFor([&] { return menu->isIntroRunning(); }, 1000));
    // The intro's own music instead of the theme (headless files last a second).
    EXPECT_TRUE(playing(SoundList::INTRO));
    EXPECT_FALSE(playing(SoundList::MAIN_THEME));
    finger->wait(3000);
    finger->photo("03-intro");
    ASSERT_NE(menu->skipButton(), nullptr);
    finger->tapOn(*menu->skipButton());

    auto map = waitForScreen<LevelSelectScreenVC>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(waterStopsAt(*map, 0, 0));
    finger->photo("04-world-map");
    EXPECT_TRUE(user().isIntroWatched());
    EXPECT_TRUE(playing(SoundList::MAIN_THEME));  // back after the intro

    auto play = openLevel(*map, 0, 0, "05-level-start");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->currentLevel(), 0);
    finger->wait(2000);  // the pieces drop in and "GO!" goes
    finger->photo("06-play-start");
    EXPECT_GT(px::colours(h()), 60u);

    // The level tool's answer, tap by tap, at the cells' places on the screen.
    std::size_t tapped = 0;
    for (const auto& turn : answer.turns) {
        PipeBaseVC* piece = play->pipeAt(turn.row, turn.column);
        ASSERT_NE(piece, nullptr) << turn.row << "," << turn.column;
        const unsigned before = piece->currentRotation();
        for (unsigned t = 0; t < turn.taps; ++t) {
            finger->tap(cellOnScreen(*play, turn.row, turn.column));
            finger->wait(250);
        }
        EXPECT_EQ(piece->currentRotation(), (before + turn.taps) % 4) << turn.row << "," << turn.column;
        if (++tapped == answer.turns.size() / 2) finger->photo("07-play-mid-level");
    }
    EXPECT_TRUE(BoardSolver::reachesFinish(*play->getLevelData()));
    const int coinsBefore = user().getUserCoins();

    auto end = waitForEndScreen(40000);
    ASSERT_NE(end, nullptr);
    finger->photo("08-end-screen");
    const int stars = end->params()->starCount;
    EXPECT_GE(stars, 1);
    EXPECT_NE(end->feedbackWord()->text(), "TOO BAD!");
    EXPECT_GT(px::count(h(), px::boundsOf(h(), *end->secondStar()), px::gold), 100);
    EXPECT_EQ(user().getStarCount(0, 0), stars);
    EXPECT_EQ(user().getUserCoins(), coinsBefore + end->params()->coinWon);
    EXPECT_EQ(user().getLastUnlockedLevel(), 1);
    const int score = user().getHighScore(0, 0);
    EXPECT_GT(score, 0);
    EXPECT_EQ(end->scoreValue()->text(), std::to_string(score));

    // Next: back on the map, the water runs on to level 2.
    ASSERT_EQ(end->buttonRow1().size(), 3u);
    finger->tapOn(*endButton(*end, 2));
    map = waitForScreen<LevelSelectScreenVC>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(waterStopsAt(*map, 0, 1));
    finger->photo("09-map-water-at-level-2");

    // Back: the exit confirmation; Yes ends the application.
    finger->back();
    std::shared_ptr<PopupConfirmationVC> exit;
    ASSERT_TRUE(finger->waitFor([&] { return (exit = popup<PopupConfirmationVC>()) != nullptr; }, 1000));
    finger->wait(1200);
    finger->photo("10-exit-confirmation");
    finger->tapOn(*exit->rightButton());
    finger->wait(100);
    EXPECT_TRUE(h().app().exitRequested());
    const int coins = user().getUserCoins();
    const int powerUps = powerUpStock();
    finger.reset();
    game.reset();

    // The same storage again: progress, coins, stars and the intro flag kept.
    start();
    dialogs.clear();
    finger->wait(3000);
    if (StandInDialogVC* asked = serviceDialog()) {
        finger->photo("11-second-start-question");
        EXPECT_GT(px::count(h(), asked->panelBounds(), px::white), 500) << asked->title();
    }
    answerServiceDialogs(dialogs);
    for (const auto& title : dialogs) {
        EXPECT_NE(title, "Play Games");  // signed in last time
        std::printf("Playthrough: the second start asked \"%s\"\n", title.c_str());
    }
    menu = waitForMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(user().isIntroWatched());
    EXPECT_EQ(user().getLastUnlockedWorld(), 0);
    EXPECT_EQ(user().getLastUnlockedLevel(), 1);
    EXPECT_EQ(user().getStarCount(0, 0), stars);
    EXPECT_EQ(user().getHighScore(0, 0), score);
    EXPECT_EQ(user().getUserCoins(), coins);
    EXPECT_EQ(powerUpStock(), powerUps);
    finger->photo("12-second-start-main-menu");
    EXPECT_GT(px::count(h(), px::boundsOf(h(), *menu->playButton()), px::white), 100);
    finger->tapOn(*menu->playButton());
    map = waitForScreen<LevelSelectScreenVC>();
    ASSERT_NE(map, nullptr);  // no intro the second time
    ASSERT_TRUE(waterStopsAt(*map, 0, 1));
    finger->photo("13-map-after-restart");
    PipeLevelVC* first = levelNode(*map, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->starImage(), nullptr);
    EXPECT_GT(px::count(h(), px::boundsOf(h(), *first->starImage()), px::gold), 20);
}

TEST_F(Playthrough, TheWaterWinsAndNothingIsPaidOrUnlocked) {
    start();
    std::vector<std::string> dialogs;
    ASSERT_TRUE(finger->waitFor([&] { return serviceDialog() != nullptr; }, 5000));
    answerServiceDialogs(dialogs, "Cancel");
    auto menu = waitForMenu();
    ASSERT_NE(menu, nullptr);
    const int coins = user().getUserCoins();
    const int powerUps = powerUpStock();

    // This player watches the whole intro.
    finger->tapOn(*menu->playButton());
    ASSERT_TRUE(finger->waitFor([&] { return menu->isIntroRunning(); }, 1000));
    finger->wait(MainMenuVC::INTRO_SECONDS * 1000 - 2000);
    EXPECT_TRUE(menu->isIntroRunning());
    auto map = waitForScreen<LevelSelectScreenVC>(5000);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(waterStopsAt(*map, 0, 0));

    auto play = openLevel(*map, 0, 0, "20-level-start");
    ASSERT_NE(play, nullptr);
    // No tap: the water runs out of the way and the level fails.
    auto end = waitForEndScreen(60000);
    ASSERT_NE(end, nullptr);
    finger->photo("21-end-screen-failed");
    EXPECT_EQ(end->params()->starCount, -1);
    EXPECT_EQ(end->feedbackWord()->text(), "TOO BAD!");
    EXPECT_EQ(end->scoreValue()->text(), "0");
    EXPECT_TRUE(end->coins().empty());
    EXPECT_LT(px::count(h(), px::boundsOf(h(), *end->secondStar()), px::gold), 20);
    // Home, world map, retry: no Next after a failure.
    ASSERT_EQ(end->buttonRow1().size(), 3u);

    // Retry: the same level on a fresh board.
    finger->tapOn(*endButton(*end, 2));
    play = waitForScreen<PlayScreenVC>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->currentLevel(), 0);
    EXPECT_EQ(play->currentWorld(), 0);
    finger->photo("22-retry");
    end = waitForEndScreen(60000);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->params()->starCount, -1);

    // The world-map button: the water still stops at level 1; nothing paid or used.
    finger->tapOn(*endButton(*end, 1));
    map = waitForScreen<LevelSelectScreenVC>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(waterStopsAt(*map, 0, 0));
    finger->wait(3000);
    finger->photo("23-map-after-failure");
    PipeLevelVC* second = levelNode(*map, 0, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(watered(*second));
    EXPECT_EQ(user().getUserCoins(), coins);
    EXPECT_EQ(powerUpStock(), powerUps);
    EXPECT_EQ(user().getLastUnlockedLevel(), 0);
    EXPECT_EQ(user().getStarCount(0, 0), 0);
    EXPECT_EQ(user().getHighScore(0, 0), 0);
    EXPECT_FALSE(user().isLevelFinished(0, 0));
}

}  // namespace
