// The game as a player meets it: the real application, headless, on an empty storage folder,
// driven only by taps at screen positions and the Back key. Each screen passed is written to
// build/playthrough/. The board is solved by tapping the pieces of the level tool's answer for
// the shipped level file.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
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
#include "platform/sound/SdlSoundBackend.h"
#include "screens/endscreen/view/EndScreenVC.h"
#include "screens/levelselect/view/LevelSelectScreenVC.h"
#include "screens/mainmenu/view/MainMenuVC.h"
#include "controls/PowerUpButton.h"
#include "screens/playscreen/view/PlayScreenSubMenu.h"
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

// The game's own mixer driven by the clock instead of a device: each frame mixes the time it
// moved on, so the recording is what a player would have heard over the same play. It notes
// where the theme went from one play of its file into the next.
class MixRecorder {
  public:
    explicit MixRecorder(plat::SdlSoundBackend& backend) : _backend(backend) {
        _handler = plat::Clock::main().addFrameHandler([this](double ms) { pull(ms); }, this);
    }
    ~MixRecorder() { plat::Clock::main().removeFrameHandler(_handler); }
    MixRecorder(const MixRecorder&) = delete;
    MixRecorder& operator=(const MixRecorder&) = delete;

    const std::vector<std::int16_t>& samples() const { return _samples; }
    std::size_t frames() const { return _samples.size() / channels(); }
    std::size_t channels() const { return static_cast<std::size_t>(_backend.outputChannels()); }
    // Frame counts of the recording at the frames where the theme's next play had begun.
    const std::vector<std::size_t>& themeSeams() const { return _seams; }

    // Runs of at least `ms` where every channel is within `quiet` of zero, inside [from, to).
    std::vector<std::size_t> silentRuns(std::size_t from, std::size_t to, double ms, int quiet = 2) const {
        std::vector<std::size_t> runs;
        const std::size_t least = static_cast<std::size_t>(ms * _backend.outputRate() / 1000);
        std::size_t run = 0;
        for (std::size_t f = from; f < std::min(to, frames()); ++f) {
            bool silent = true;
            for (std::size_t c = 0; c < channels(); ++c) silent &= std::abs(int{_samples[f * channels() + c]}) <= quiet;
            if (silent && ++run == least) runs.push_back(f + 1 - least);
            if (!silent) run = 0;
        }
        return runs;
    }
    // As a WAV file, to listen to.
    void write(const std::filesystem::path& path) const {
        std::ofstream out(path, std::ios::binary);
        auto put = [&](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
        };
        const auto data = static_cast<std::uint32_t>(_samples.size() * 2);
        const auto ch = static_cast<std::uint32_t>(channels()), rate = static_cast<std::uint32_t>(_backend.outputRate());
        out << "RIFF";
        put(36 + data, 4);
        out << "WAVEfmt ";
        put(16, 4), put(1, 2), put(ch, 2), put(rate, 4), put(rate * ch * 2, 4), put(ch * 2, 2), put(16, 2);
        out << "data";
        put(data, 4);
        out.write(reinterpret_cast<const char*>(_samples.data()), static_cast<std::streamsize>(data));
    }

  private:
    void pull(double ms) {
        _owed += ms * _backend.outputRate() / 1000.0;
        const auto n = static_cast<std::size_t>(_owed);
        _owed -= static_cast<double>(n);
        const std::size_t at = _samples.size();
        _samples.resize(at + n * channels());
        _backend.mixByHand(_samples.data() + at, n);
        // A new channel of the theme while it kept playing is its next play; after a stop, a start.
        const ComplexSound* theme = SoundManager::instance().getComplexSound(SoundModel::MAIN_THEME_ID);
        if (!theme || !theme->isPlaying || theme->playList.empty()) {
            _themeChannel = plat::kNoChannel;
            return;
        }
        const plat::ChannelId now = theme->playList[0]->channel;
        if (now == plat::kNoChannel) return;
        if (_themeChannel != plat::kNoChannel && now != _themeChannel) _seams.push_back(frames());
        _themeChannel = now;
    }

    plat::SdlSoundBackend& _backend;
    plat::CallId _handler = 0;
    double _owed = 0;
    std::vector<std::int16_t> _samples;
    plat::ChannelId _themeChannel = plat::kNoChannel;
    std::vector<std::size_t> _seams;
};

struct Playthrough : ::testing::Test {
    void start(std::function<void()> beforeLibrary = {}) {
        if (!unaskedAtStart) unaskedAtStart = plat::TexturePage::decodedUnasked();
        GameLaunch::Options options;
        options.beforeLibrary = std::move(beforeLibrary);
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

// What a player hears over a stretch of play, from the game's own mixer: the menu and the intro,
// the map, a level won, a level lost after two power-ups, and the map again until the theme has
// gone round. No sample reaches full scale, and the theme runs on over each seam without a gap.
TEST_F(Playthrough, TheRecordedMixNeverReachesFullScaleAndTheThemeRunsOnOverItsSeams) {
    auto worlds = shippedLevels();
    ASSERT_NE(worlds, nullptr);
    const BoardSolver::Solution answer = BoardSolver::solve(*worlds->allWorlds.at(0)->levels.at(0));
    ASSERT_TRUE(answer.found);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::shared_ptr<plat::SdlSoundBackend> backend;
    start([&] {
        backend = std::make_shared<plat::SdlSoundBackend>();
        if (backend->open(plat::SdlSoundBackend::Output::ByHand)) SoundManager::reset(backend);
    });
    ASSERT_TRUE(backend->isOpen()) << backend->openError();
    backend->waitForLoads();  // the files decode in real time; the clock here runs faster
    auto recorder = std::make_unique<MixRecorder>(*backend);

    std::vector<std::string> dialogs;
    ASSERT_TRUE(finger->waitFor([&] { return serviceDialog() != nullptr; }, 5000));
    answerServiceDialogs(dialogs);
    auto menu = waitForMenu();
    ASSERT_NE(menu, nullptr);
    finger->wait(2000);
    finger->tapOn(*menu->playButton());
    ASSERT_TRUE(finger->waitFor([&] { return menu->isIntroRunning(); }, 1000));
    finger->wait(3000);
    finger->tapOn(*menu->skipButton());
    auto map = waitForScreen<LevelSelectScreenVC>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(waterStopsAt(*map, 0, 0));

    // Won: every pipe fills with its sound, the rush and the jingles meet at the end.
    auto play = openLevel(*map, 0, 0, "30-mix-level-start");
    ASSERT_NE(play, nullptr);
    finger->wait(2000);
    for (const auto& turn : answer.turns)
        for (unsigned t = 0; t < turn.taps; ++t) {
            finger->tap(cellOnScreen(*play, turn.row, turn.column));
            finger->wait(250);
        }
    auto end = waitForEndScreen(40000);
    ASSERT_NE(end, nullptr);
    finger->tapOn(*endButton(*end, 2));  // Next
    map = waitForScreen<LevelSelectScreenVC>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(waterStopsAt(*map, 0, 1));

    // Lost, after Freeze and Time: the warnings, the wave with its bubbles, the failure.
    play = openLevel(*map, 0, 1, "31-mix-second-level");
    ASSERT_NE(play, nullptr);
    finger->wait(2500);
    ASSERT_NE(play->subMenu(), nullptr);
    for (std::size_t i : {0u, 1u}) {
        finger->tapOn(*play->subMenu()->buttons()[i]);
        finger->wait(1500);
    }
    end = waitForEndScreen(90000);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->params()->starCount, -1);
    finger->tapOn(*endButton(*end, 1));  // the world map
    map = waitForScreen<LevelSelectScreenVC>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(finger->waitFor([&] { return !recorder->themeSeams().empty(); }, 60000));
    finger->wait(1000);

    const auto& s = recorder->samples();
    int peak = 0;
    std::size_t nearFull = 0;
    for (std::int16_t v : s) {
        peak = std::max(peak, std::abs(int{v}));
        nearFull += std::abs(int{v}) >= 32000;
    }
    const double seconds = double(recorder->frames()) / backend->outputRate();
    std::printf("Playthrough: recorded %.1f s of the mix, peak %d (%.2f dBFS), %zu samples at 32000 or more, "
                "%zu seams of the theme\n",
                seconds, peak, 20 * std::log10(std::max(peak, 1) / 32768.0), nearFull, recorder->themeSeams().size());
    recorder->write(std::filesystem::path(QM_APP_DIR).parent_path() / "playthrough" / "mix.wav");
    EXPECT_GT(seconds, 60);
    EXPECT_GT(peak, 3000);  // it did sound
    EXPECT_LT(peak, 32767);
    EXPECT_LE(peak, 32768 * std::pow(10.0, plat::MasterBus::kCeilingDb / 20) + 1);
    // Around each seam (found a frame or two after it), no 2 ms of silence.
    const auto rate = static_cast<std::size_t>(backend->outputRate());
    for (std::size_t seam : recorder->themeSeams()) {
        const std::size_t from = seam > rate / 10 ? seam - rate / 10 : 0;
        EXPECT_TRUE(recorder->silentRuns(from, seam + rate / 50, 2).empty()) << "seam at " << seam / double(rate) << " s";
    }
    recorder.reset();
}

}  // namespace
