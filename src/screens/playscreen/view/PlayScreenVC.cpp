/*
 * Builds the play screen around the board and runs its animations. addContent measures the bars,
 * picks a layout with the menu at the left or at the bottom, and adds the layers from back to
 * front. From then on the fish's moods and the power-up highlight keep rescheduling themselves,
 * while the setters pass values on to the two menus. The end of a level is a chain in which each
 * step starts the next: gameFinishAnims, runFinishSequence, finishTextFell, lastStep. A saved fish
 * then swims home, and a lost one brings the rising wave, which closes with WAVE_FINISHED.
 */
#include "screens/playscreen/view/PlayScreenVC.h"

#include <algorithm>
#include <cmath>

#include "GameConfig.h"
#include "controls/PowerUpButton.h"
#include "modules/level/model/TileTypes.h"
#include "modules/pipe/view/Pipe4WayVC.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/IAssetModel.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/display/Juggler.h"
#include "screens/playscreen/model/FishAnimList.h"
#include "screens/playscreen/view/HeatmeterVC.h"
#include "screens/playscreen/view/Motion.h"
#include "screens/playscreen/view/PlayScreenBottomMenu.h"
#include "screens/playscreen/view/PlayScreenLeftMenu.h"
#include "screens/playscreen/view/PlayScreenTopMenu.h"

namespace qm {

namespace {

// Board size before scaling: positions on the screen need it multiplied by the board's scale.
constexpr double BOARD_W = BoardBaseScreen::COLUMNS * BoardBaseScreen::TILE_SIZE;
constexpr double BOARD_H = BoardBaseScreen::ROWS * BoardBaseScreen::TILE_SIZE;
constexpr std::uint32_t WATER_BLUE = 0x009FE3;
constexpr std::uint32_t AMBER = 0xFFAC30;
const std::string BUBBLE_LOOP = "sounds/Bubble_loop.mp3";

constexpr double FISH_FPS = 16;

// The tank's flash that goes with a mood; none for idle.
std::optional<std::uint32_t> flashOf(const std::string& mood) {
    if (mood == FishAnimList::HAPPY) return 0x008000;
    if (mood == FishAnimList::SAD) return 0xFFFF00;
    if (mood == FishAnimList::ANGRY) return 0xFF0000;
    if (mood == FishAnimList::AMAZED || mood == FishAnimList::UNHUPPY) return 0xFFFFFF;
    return std::nullopt;
}

double screenHeight() {
    return GameConfig::RESOLUTION.y;
}

}  // namespace

PlayScreenVC::PlayScreenVC() = default;

PlayScreenVC::~PlayScreenVC() = default;

PlayScreenSubMenu* PlayScreenVC::subMenu() const {
    // Gives null when there is no menu yet or when it is not a PlayScreenSubMenu. The screen keeps
    // ownership.
    return dynamic_cast<PlayScreenSubMenu*>(_bottomHud.get());
}

plat::ImagePtr PlayScreenVC::addImage(const std::string& texture) {
    // Each image goes on top of what is already there, so the order of calls is the drawing order.
    return addChild(std::make_shared<plat::Image>(_getTexture(texture)));
}

// ---- layout ----

void PlayScreenVC::addContent(IAssetModel& assetModel) {
    // The base comes first, because the tile container's height is needed below to choose the
    // layout.
    BoardBaseScreen::addContent(assetModel);
    _assetModel = &assetModel;
    const double H = screenHeight();

    // The bars are measured first; they go on the display above the board and the wave.
    _topBg = std::make_shared<plat::Image>(_getTexture(AssetList::HUD_TOP_BG));
    // The bar is stretched to the screen's width and its height follows. The lower limit of 1
    // avoids dividing by zero when the image has no width.
    _topBg->setScale(GameConfig::RESOLUTION.x / std::max(1.0, _topBg->width()));
    _bottomBg = std::make_shared<plat::Image>(_getTexture(AssetList::HUD_BOTTOM_BG));
    _bottomBg->setScale(GameConfig::RESOLUTION.x / std::max(1.0, _bottomBg->width()));
    _topHudHeight = _topBg->height();
    _bottomHudHeight = _bottomBg->height();
    _bottomBg->setY(H - _bottomHudHeight);

    const double boardH = _tileContainer->height();
    // A trial scale that fits the board between both bars. With a screen 1000 high, bars of 150
    // and 200 and a board of 1000 it is 0.65. If that is under the minimum, the menu moves to the
    // left and the board gains the bottom bar's height, giving 0.85.
    _boardScale = (H - _topHudHeight - _bottomHudHeight) / boardH;
    _isLeftLayout = _boardScale < MIN_BOTTOM_LAYOUT_SCALE;
    if (_isLeftLayout)
        layoutLeft(H);
    else
        layoutBottom(H);

    _topBg->setY(0);
    // Added after the layout, so the top bar and its menu cover the board and the wave.
    addChild(_topBg);
    _topHud = addChild(std::make_shared<PlayScreenTopMenu>());
    _topHud->addContent(assetModel, static_cast<int>(GameConfig::RESOLUTION.x), static_cast<int>(_topHudHeight));

    // The mood needs the fish that the menu has just made, and the ready event goes last so that
    // listeners find both menus in place.
    playFishAnim(FishAnimList::IDLE);
    scheduleHighlight();
    dispatchEventWith(ON_CONTENT_READY);
}

void PlayScreenVC::layoutLeft(double H) {
    const double boardH = _tileContainer->height();
    _boardScale = (H - _topHudHeight) / boardH;
    const double boardLeft = GameConfig::RESOLUTION.x - BOARD_W * _boardScale;
    // All three layers share one scale and one origin, which keeps backgrounds, pipes and effects
    // aligned cell by cell.
    for (const auto& layer : {_bgContainer, _tileContainer, _overPipeEffectContainer}) {
        layer->setScale(_boardScale);
        layer->setPosition(boardLeft, _topHudHeight);
    }
    addWave();
    _bottomHudHeight = 0;
    // The bottom bar was only measured and never put on the display, so letting go of it is
    // enough.
    _bottomBg = nullptr;
    _leftBg = std::make_shared<plat::Image>(_getTexture(AssetList::HUD_SIDE_BG));
    _leftBg->setScale((H - _topHudHeight) / std::max(1.0, _leftBg->height()));
    // The panel is widened only when it is too narrow, and its right edge always meets the board.
    // For a column of 200, a panel 260 wide sits at x = -60 and runs off the screen, while one of
    // 150 is stretched to 200 and sits at 0.
    if (boardLeft > _leftBg->width()) _leftBg->setWidth(boardLeft);
    _leftBg->setPosition(boardLeft - _leftBg->width(), _topHudHeight);
    addChild(_leftBg);
    auto menu = std::make_shared<PlayScreenLeftMenu>();
    // Either menu variant is kept in this one pointer, so the rest of the class works the same in
    // both layouts.
    _bottomHud = menu;
    menu->setPosition(0, _topHudHeight);
    addChild(menu);
    menu->addContent(*_assetModel, static_cast<int>(boardLeft), static_cast<int>(H - _topHudHeight));
}

void PlayScreenVC::layoutBottom(double H) {
    const double free = H - _topHudHeight - _bottomHudHeight;
    // A tall screen leaves room: the board keeps its own size, centred in the room.
    _boardScale = std::min(1.0, _boardScale);
    const double boardW = BOARD_W * _boardScale, boardH = BOARD_H * _boardScale;
    const double left = (GameConfig::RESOLUTION.x - boardW) / 2;
    // Half of the spare height goes above the board: with 900 free and a board 800 high it starts
    // 50 below the top bar.
    const double top = _topHudHeight + std::max(0.0, (free - boardH) / 2);
    for (const auto& layer : {_bgContainer, _tileContainer, _overPipeEffectContainer}) {
        layer->setScale(_boardScale);
        layer->setPosition(left, top);
    }
    if (boardW < GameConfig::RESOLUTION.x) {
        _leftFiller = addImage(AssetList::HUD_SIDE_BG);
        _rightFiller = addImage(AssetList::HUD_SIDE_BG);
        // Scaled evenly to the board's height; each filler touches the board, and any extra width
        // runs off the screen.
        for (const auto& filler : {_leftFiller, _rightFiller}) filler->setScale(boardH / std::max(1.0, filler->height()));
        _leftFiller->setPosition(left - _leftFiller->width(), top);
        _rightFiller->setPosition(left + boardW, top);
    }
    if (free > boardH) {
        // The room above and below the board is panel too: the side filler turned on its side.
        const double gap = (free - boardH) / 2;
        _topFiller = addImage(AssetList::HUD_SIDE_BG);
        _bottomFiller = addImage(AssetList::HUD_SIDE_BG);
        for (const auto& filler : {_topFiller, _bottomFiller}) {
            // The texture's own size is used because the scales below are worked out from scratch
            // for an image on its side.
            const double w = filler->texture() ? filler->texture()->width() : 1;
            const double h = filler->texture() ? filler->texture()->height() : 1;
            // After this turn the image's x axis points up the screen and its y axis points right.
            // So scaleX sets the height of the strip, here the gap, and scaleY sets its width,
            // here the whole screen.
            filler->setRotation(-M_PI / 2);
            filler->setScaleX(gap / std::max(1.0, w));
            filler->setScaleY(GameConfig::RESOLUTION.x / std::max(1.0, h));
        }
        // Turned a quarter back, the image's top-left corner becomes its bottom-left one.
        _topFiller->setPosition(0, _topHudHeight + gap);
        _bottomFiller->setPosition(0, top + boardH + gap);
    }
    // The wave goes in after the fillers and before the bar, so it rises over the panels but from
    // behind the bottom bar.
    addWave();
    addChild(_bottomBg);
    auto menu = std::make_shared<PlayScreenBottomMenu>();
    _bottomHud = menu;
    menu->setPosition(0, H - _bottomHudHeight);
    addChild(menu);
    menu->addContent(*_assetModel, static_cast<int>(GameConfig::RESOLUTION.x), static_cast<int>(_bottomHudHeight));
}

// The wave, its quad and the bubble layer: over the board, under the bars and menus.
void PlayScreenVC::addWave() {
    const double H = screenHeight();
    // The clip is not handed to the juggler here: it waits hidden at the bottom edge until
    // playWave starts it.
    _wave = addChild(std::make_shared<plat::MovieClip>(_getTextures(AssetList::WAVE_ANIM), 16));
    _wave->setWidth(BOARD_W);
    _wave->setY(H);
    _wave->setAlpha(0.4);
    _wave->setColor(WATER_BLUE);
    _wave->setVisible(false);
    _wave->setTouchable(false);
    // The quad has the wave's colour and alpha, so that together they read as one body of water.
    _waveQuad = addChild(std::make_shared<plat::Quad>(BOARD_W, 10, WATER_BLUE));
    _waveQuad->setAlpha(0.4);
    _waveQuad->setY(H);
    _waveQuad->setVisible(false);
    _waveQuad->setTouchable(false);
    _bubbleLayer = addChild(std::make_shared<plat::Sprite>());
    _bubbleLayer->setTouchable(false);
}

// ---- entry ----

void PlayScreenVC::didEnterScene() {
    auto go = addImage(AssetList::LEVEL_START_GO);
    go->alignPivotCenter();
    go->setTouchable(false);
    go->setPosition(_tileContainer->x() + BOARD_W * _tileContainer->scaleX() / 2, -200);
    if (_assetModel) _assetModel->playSound("sounds/go.mp3", 0.3);
    // The pivot is at the centre, so a full image height below the edge takes the word completely
    // out of sight.
    const double below = screenHeight() + go->height();
    plat::Image* drop = go.get();
    // The member keeps the image alive while the tweens hold only a raw pointer to it.
    _go = go;
    // A pause opens its popup over the board: the word would show around and under it while the
    // popup grows in, so a pause hides it for the rest of its way down.
    auto hideWhenPaused = [drop] {
        if (GameConfig::isGamePaused) drop->setVisible(false);
    };
    plat::TweenVars fall;
    fall.set("y", screenHeight() / 2);
    fall.ease = plat::ease::elasticOut;
    fall.onUpdate = hideWhenPaused;
    fall.onComplete = [drop, below, hideWhenPaused] {
        hideWhenPaused();
        plat::TweenVars out;
        out.set("y", below);
        out.onUpdate = hideWhenPaused;
        plat::TweenEngine::main().to(drop, 0.2, std::move(out));
    };
    plat::TweenEngine::main().to(go.get(), 1, std::move(fall));
    BoardBaseScreen::didEnterScene();
}

// ---- the fish ----

void PlayScreenVC::playFishAnim(const std::string& type, double stayTime) {
    if (!_bottomHud) return;
    // A return to idle left over from an earlier mood would otherwise cut the new one short.
    plat::Clock::main().cancel(_moodReturn);
    _moodReturn = 0;
    plat::MovieClipPtr fish = _bottomHud->fish();
    if (!fish) return;
    // Only the mood's frames: the swim home moves the same clip.
    plat::TweenEngine::main().killTweensOf(fish.get(), std::vector<std::string>{"currentFrame"});
    // An unknown mood stops here, with the old frame tween already ended and the clip left on its
    // current frame.
    if (!FishAnimList::isMood(type)) return;
    const FishAnimList::Range range = FishAnimList::rangeOf(type);
    _mood = type;
    if (auto flash = flashOf(type)) _bottomHud->tweenFlashFrame(*flash);
    fish->setCurrentFrame(range.first);
    plat::TweenVars vars;
    vars.frame = range.last;
    vars.ease = plat::ease::linear;
    const bool idle = type == FishAnimList::IDLE;
    // Idle restarts itself without a pause. Any other mood holds its last frame for stayTime
    // seconds and then falls back to idle.
    vars.onComplete = [this, idle, stayTime] {
        if (idle) {
            playFishAnim(FishAnimList::IDLE);
            return;
        }
        _moodReturn = motion::later(*this, stayTime, [this] { playFishAnim(FishAnimList::IDLE); });
    };
    // The length follows from the frame count: a range from 32 to 64 takes 32 / 16 = 2 s.
    plat::TweenEngine::main().to(fish.get(), (range.last - range.first) / FISH_FPS, std::move(vars));
}

// ---- power-up highlight ----

void PlayScreenVC::scheduleHighlight() {
    // Cancelling first keeps a single highlight pending, even when powerUpColorEffect is called
    // from outside. The wait is 10 to 20 s, and the type is a whole number from 0 to 3: a draw of
    // 0.6 gives 2.4, cut to 2.
    plat::Clock::main().cancel(_highlightCall);
    const double wait = 10 + 10 * plat::random01();
    const int type = static_cast<int>(plat::random01() * 4);
    _highlightCall = motion::later(*this, wait, [this, type] { powerUpColorEffect(type, 1); });
}

void PlayScreenVC::powerUpColorEffect(int powerUpType, double time) {
    // Children of other kinds are passed over. The next highlight is scheduled even when there is
    // no menu or container, so the cycle does not stop.
    if (_bottomHud)
        if (auto container = _bottomHud->powerupContainer())
            for (const auto& child : container->children())
                if (auto* button = dynamic_cast<PowerUpButton*>(child.get())) button->playColorAnim(powerUpType, time);
    scheduleHighlight();
}

// ---- finish ----

void PlayScreenVC::gameFinishAnims(bool isSaved, bool isPerfect) {
    if (_isEnteredToFinishAnim) return;
    if (_isWheelWaiting) {
        // The prize wheel shows: the sequence waits for it. The first request is kept.
        if (!_isFinishDue) {
            _isFinishDue = true;
            _isSaved = isSaved;
            _isPerfect = isPerfect;
        }
        return;
    }
    // One finish per screen: a failure is announced twice, and a decided level stays decided.
    _isEnteredToFinishAnim = true;
    _isSaved = isSaved;
    // A lost level can never count as perfect, whatever the caller passed.
    _isPerfect = isSaved && isPerfect;
    runFinishSequence();
}

void PlayScreenVC::wheelDismissed() {
    if (!_isWheelWaiting) return;
    // Cleared before the call below, which would otherwise put the finish back on hold.
    _isWheelWaiting = false;
    if (!_isFinishDue) return;
    _isFinishDue = false;
    gameFinishAnims(_isSaved, _isPerfect);
}

void PlayScreenVC::runFinishSequence() {
    _notificationText = addImage(_isSaved ? AssetList::GAME_SUCCESS_TEXT : AssetList::GAME_FAIL_TEXT);
    _notificationText->alignPivotCenter();
    _notificationText->setTouchable(false);
    const double cx = _tileContainer->x() + BOARD_W * _tileContainer->scaleX() / 2;
    const double cy = _tileContainer->y() + BOARD_H * _tileContainer->scaleY() / 2;
    _notificationText->setPosition(cx, -500);
    // Only a failure changes the mood here; a saved fish gets its mood in lastStep.
    if (!_isSaved) playFishAnim(FishAnimList::ANGRY, 4);
    // The text starts above the screen and springs to the board's centre. The sound waits for it
    // to land, and finishTextFell runs once it has dropped out at the bottom.
    motion::to(
        *_notificationText, 0.8, {{"y", cy}},
        [this] {
            if (_assetModel)
                _assetModel->playSound(_isSaved ? "sounds/Level_Completed.mp3" : "sounds/Level_Failed.mp3", 0.3);
            const double below = screenHeight() + _notificationText->height();
            motion::to(*_notificationText, 0.2, {{"y", below}}, [this] { finishTextFell(); }, {}, 0.4);
        },
        plat::ease::elasticOut);
}

void PlayScreenVC::finishTextFell() {
    if (!_isSaved || !_isPerfect) {
        lastStep();
        return;
    }
    const double cx = _tileContainer->x() + BOARD_W * _tileContainer->scaleX() / 2;
    const double cy = _tileContainer->y() + BOARD_H * _tileContainer->scaleY() / 2;
    // The text image, now below the screen, is used again as the badge. Its size must follow the
    // new texture before the pivot is centred, or the badge would turn out off-centre.
    plat::Image& badge = *_notificationText;
    badge.setTexture(_getTexture(AssetList::PERFECT));
    badge.readjustSize();
    badge.alignPivotCenter();
    badge.setPosition(cx, cy);
    // The badge begins four times too large and transparent, then shrinks into place as it fades
    // in.
    badge.setScale(4);
    badge.setAlpha(0);
    if (_assetModel) _assetModel->playSound("sounds/EndScreen_Hiscore.mp3", 1);
    motion::to(badge, 0.4, {{"scale", 1}, {"alpha", 1}}, [this] {
        // The fish starts for home as soon as the badge has landed, while the badge is still
        // showing.
        lastStep();
        plat::Image& b = *_notificationText;
        motion::to(b, 0.2, {{"scale", 0}, {"alpha", 0}}, [this] { _notificationText->setVisible(false); }, {}, 1.4);
    });
}

void PlayScreenVC::lastStep() {
    // Both outcomes switch off the top buttons: a win does it here, a loss inside playWave.
    if (_isSaved) {
        if (_topHud) _topHud->toggleEnableButtons();
        playFishAnim(FishAnimList::AMAZED);
        if (_bottomHud) _bottomHud->fishSaved();
        return;
    }
    if (_bottomHud) _bottomHud->fishDead();
    playWave();
}

void PlayScreenVC::playWave() {
    _bubbleTexture = _getTexture(AssetList::BUBBLE);
    // A wave that is already rising is not started twice, and without a layout there is none to
    // raise.
    if (_wavePlaying || !_wave) return;
    _wavePlaying = true;
    if (_topHud) _topHud->toggleEnableButtons();
    _wave->setVisible(true);
    _waveQuad->setVisible(true);
    plat::Juggler::main().add(_wave.get());
    _wave->play();
    // The loop count far outlasts the rise; the sound is stopped when the rise ends or in dispose.
    if (_assetModel) _assetModel->playSound(BUBBLE_LOOP, 1, 999);
    plat::TweenVars vars;
    // The rise stops with the wave's top one wave height below the screen's top, not at zero.
    vars.set("y", _wave->height());
    vars.ease = plat::ease::linear;
    vars.onUpdate = [this] { waveStep(); };
    vars.onComplete = [this] {
        _wavePlaying = false;
        if (_assetModel) _assetModel->stopSound(BUBBLE_LOOP);
        dispatchEventWith(WAVE_FINISHED);
    };
    plat::TweenEngine::main().to(_wave.get(), 3, std::move(vars));
}

void PlayScreenVC::waveStep() {
    const double H = screenHeight();
    // One update in four makes a bubble on average, so their number depends on the frame rate: at
    // 60 updates a second, the 3 s rise gives about 45.
    if (plat::random01() < 0.25 && _bubbleTexture) {
        auto bubble = _bubbleLayer->addChild(std::make_shared<plat::Image>(_bubbleTexture));
        bubble->alignPivotCenter();
        bubble->setScale(0.2 + 0.9 * plat::random01());
        bubble->setPosition(_tileContainer->x() + plat::random01() * BOARD_W, H + bubble->width() + 50);
        const double delay = 0.5 * plat::random01();
        // Each bubble heads for a point 50 above the wave's final line and takes 3.5 to 4.5 s, so
        // some are still rising after the wave has stopped.
        motion::linear(*bubble, 3.5 + plat::random01(), {{"y", _wave->height() - 50}}, motion::removal(bubble), delay);
    }
    const double bottom = _wave->y() + _wave->height();
    _waveQuad->setY(bottom);
    // The quad fills from the wave's lower edge to just past the screen's. With a screen 1000 high
    // and a wave 100 high at y = 600, it starts at 700 and is 304 high. While that edge is still
    // off the screen, 10 is enough.
    _waveQuad->setSize(BOARD_W, bottom >= H ? 10 : H - bottom + 4);
}

// ---- values for the top menu ----

void PlayScreenVC::setTime(int timerCount) {
    // Like the other setters here, this drops the value if the menu has not been built yet.
    if (_topHud) _topHud->setTime(timerCount);
}

void PlayScreenVC::setScore(int score) {
    if (_topHud) _topHud->setScore(score);
}

void PlayScreenVC::updateHeatMeter(int perc, bool force) {
    if (_topHud && _topHud->heatmeter()) _topHud->heatmeter()->updatePercentage(perc, force);
}

void PlayScreenVC::updateHeatMeterStarPos(int first, int second, int third) {
    if (_topHud && _topHud->heatmeter()) _topHud->heatmeter()->updateStarPos(first, second, third);
}

void PlayScreenVC::updatePowerUps(const std::vector<std::shared_ptr<PowerUpDataVO>>& powers) {
    if (_bottomHud) _bottomHud->updatePowerUps(powers);
}

void PlayScreenVC::updateUserCoins(int userCoin, int skipAmount) {
    if (_topHud) _topHud->updateSkipCoin(userCoin, skipAmount);
}

// ---- power-up effects ----

void PlayScreenVC::fadeIce(double alpha, double seconds) {
    for (plat::DisplayObject* ice : {static_cast<plat::DisplayObject*>(_freeze.get()),
                                     _topHud ? static_cast<plat::DisplayObject*>(_topHud->_freeze.get()) : nullptr})
        if (ice) {
            // A fade still running would fight the new one. Stopping it lets the ice go on from
            // its current alpha, for instance when the freeze ends during its fade-in.
            plat::TweenEngine::main().killTweensOf(ice);
            motion::to(*ice, seconds, {{"alpha", alpha}});
        }
}

void PlayScreenVC::activateFreeze() {
    fadeIce(1, 1);
}

void PlayScreenVC::deactivateFreeze() {
    fadeIce(0, 0.5);
}

void PlayScreenVC::addTimeBand(double centreShare, double delay) {
    motion::later(*this, delay, [this, centreShare] {
        const double H = screenHeight();
        auto band = addChild(std::make_shared<plat::Quad>(GameConfig::RESOLUTION.x, 0.2 * H, AMBER));
        band->setAlpha(0.3);
        band->setTouchable(false);
        // With the pivot at half its height the band closes on its middle line: for a height of
        // 1000 and a share of 0.4 it spans 300 to 500 and shrinks to 400.
        band->setPivotY(0.1 * H);
        band->setY(centreShare * H);
        motion::to(*band, 0.5, {{"scaleY", 0}}, motion::removal(band));
    });
}

void PlayScreenVC::timeAnim() {
    if (_topHud) _topHud->timeAddedAnim();
    // Each band lasts half a second, so the next one opens just as the last one closes.
    addTimeBand(0.5, 0);
    addTimeBand(0.4, 0.5);
    addTimeBand(0.6, 1);
    addTimeBand(0.5, 1.5);
    const double H = screenHeight(), W = GameConfig::RESOLUTION.x;
    for (int j = 0; j < 25; ++j) {
        auto streak = addImage(AssetList::STREAK);
        streak->setColor(AMBER);
        streak->setTouchable(false);
        const double scale = 0.5 + 0.9 * plat::random01();
        streak->setScale(scale);
        streak->setPosition(-streak->width(), (0.3 + 0.3 * plat::random01()) * H);
        // Larger streaks fly faster: scale 0.5 takes 0.8 s. Scales run up to 1.4, so the limit
        // keeps the time from going below zero. The last streak sets off at 1.84 s.
        motion::linear(*streak, std::max(0.0, 1.3 - scale), {{"x", W}}, motion::removal(streak), 0.4 + 0.06 * j);
    }
    auto frames = _getTextures(AssetList::GOLD_ANIM);
    for (int i = 0; i < 8 && !frames.empty(); ++i) {
        auto gold = addChild(std::make_shared<plat::MovieClip>(frames, 9));
        gold->setTouchable(false);
        gold->setScale(0.5 + 1.5 * plat::random01());
        // Random first frames keep the coins from turning in step.
        gold->setCurrentFrame(static_cast<int>(plat::random01() * gold->numFrames()));
        gold->setPosition(-gold->width(), (0.3 + 0.3 * plat::random01()) * H);
        plat::Juggler::main().add(gold.get());
        motion::linear(*gold, 1, {{"x", W}}, motion::removal(gold), 0.2 * i);
    }
}

// ---- the board ----

std::shared_ptr<TileDataVO> PlayScreenVC::getSelectedTileData(plat::Point globalPos) const {
    auto tile = std::make_shared<TileDataVO>();
    tile->type = TileTypes::BLANK;
    // Row and column -1 tell the caller that the point lies off the board.
    tile->rowIndex = -1;
    tile->columnIndex = -1;
    if (!_tileContainer) return tile;
    plat::Point local = _tileContainer->globalToLocal(globalPos);
    // The board's edges stay exact through a scaled layer's round trip.
    local.x = std::round(local.x * 1e6) / 1e6;
    local.y = std::round(local.y * 1e6) / 1e6;
    // Rounding down before the cast matters just left of the board: -0.3 becomes -1 and is
    // refused, where a bare cast would give column 0.
    const int column = static_cast<int>(std::floor(local.x / _tileWidth));
    const int row = static_cast<int>(std::floor(local.y / _tileHeight));
    if (column < 0 || column >= _columnCount || row < 0 || row >= _rowCount) return tile;
    tile->rowIndex = row;
    tile->columnIndex = column;
    // A cell without a pipe keeps the BLANK type but does report its row and column.
    if (const PipeBaseVC* view = pipeAt(row, column)) {
        tile->type = view->type();
        tile->isLocked = view->isLocked;
    }
    return tile;
}

void PlayScreenVC::changePipeOnTile(int rowIndex, int columnIndex, int type, int direction) {
    if (type != static_cast<int>(TileTypes::PIPE_FOUR_WAY) || !_tileContainer || rowIndex < 0 ||
        rowIndex >= _rowCount || columnIndex < 0 || columnIndex >= _columnCount) {
        plat::Log::line("Play screen: no four-way placed for type " + std::to_string(type) + " at " +
                        std::to_string(rowIndex) + "," + std::to_string(columnIndex));
        return;
    }
    const plat::Point cell{static_cast<double>(columnIndex * _tileWidth + _tileWidth / 2),
                           static_cast<double>(rowIndex * _tileHeight + _tileHeight / 2)};
    if (_bottomHud) _crossDefPos = _bottomHud->getCrossRealPos();
    // From the Cross button; without one it simply lands on its cell.
    plat::Point from = cell;
    if (_crossDefPos) {
        // The pipe will be a child of the tile container, so the button's screen position is
        // turned into board coordinates.
        from = _tileContainer->globalToLocal(*_crossDefPos);
        from.x += 60;
        from.y += 60;
    }

    auto pipe = std::make_shared<Pipe4WayVC>();
    pipe->rowIndex = rowIndex;
    pipe->columnIndex = columnIndex;
    pipe->setPosition(from.x, from.y);
    if (_assetModel) _assetModel->playSound("sounds/4way_fling.mp3", 1);

    auto& slot = _tileHolder[static_cast<std::size_t>(rowIndex)][static_cast<std::size_t>(columnIndex)];
    bool fill = false;
    if (slot) {
        // The side is checked before it is used as an index, and the old pipe is asked before it
        // is removed, since the new one must carry on its flow.
        fill = Directions::isSide(direction) && slot->filledDirections[static_cast<std::size_t>(direction)];
        slot->removeFromParent(true);
    }
    // The cell belongs to the new pipe from now on, although the pipe is still in flight.
    slot = pipe;
    _tileContainer->addChild(pipe);

    // The turn from 10 radians to none follows the flight's own easing.
    const double start = plat::Clock::main().now();
    plat::TweenVars fly;
    fly.set("x", cell.x).set("y", cell.y);
    fly.onUpdate = [p = pipe.get(), start] {
        // The clock counts in milliseconds and the flight lasts one second. Halfway, quadOut gives
        // 0.75, so 10 * 0.25 leaves 2.5 radians to turn.
        const double t = std::min(1.0, (plat::Clock::main().now() - start) / 1000.0);
        p->setRotation(10 * (1 - plat::ease::quadOut(t)));
    };
    fly.onComplete = [p = pipe.get()] { p->setRotation(0); };
    pipe->setRotation(10);
    plat::TweenEngine::main().to(pipe.get(), 1, std::move(fly));

    // These calls hang on the pipe rather than on the screen, so they go with it if it is
    // replaced. The flow starts 0.2 s after the landing.
    motion::later(*pipe, 1, [this, p = pipe.get()] {
        p->selectModeFlashEffect();
        if (_assetModel) _assetModel->playSound("sounds/4way_plant.mp3", 1);
    });
    if (fill) motion::later(*pipe, 1.2, [p = pipe.get(), direction] { p->playForward(direction); });
}

void PlayScreenVC::dispose() {
    if (isDisposed()) return;
    // The bubble loop would play on after the screen: its end is the rise's end.
    if (_wavePlaying && _assetModel) _assetModel->stopSound(BUBBLE_LOOP);
    _wavePlaying = false;
    // The menus are disposed before the base takes down the display they belong to.
    if (_topHud) _topHud->dispose();
    if (_bottomHud) _bottomHud->dispose();
    BoardBaseScreen::dispose();
}

}  // namespace qm
