#include "screens/endscreen/view/EndScreenVC.h"

#include <charconv>
#include <numbers>

#include "GameConfig.h"
#include "controls/IconButton.h"
#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"
#include "corvex/gameservices/GameServicesManager.h"
#include "modules/resources/model/IAssetModel.h"
#include "modules/sound/model/SoundList.h"
#include "platform/core/Log.h"
#include "platform/core/ValueEvent.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/TiledImage.h"
#include "screens/playscreen/model/FishAnimList.h"

namespace qm {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double STAR_FPS = 24;
constexpr double FISH_FPS = 16;
constexpr double COUNT_STEP_MS = 25;
constexpr double BADGE_CYCLE_MS = 50;
constexpr std::uint32_t WHITE = 0xFFFFFF;

double designWidth() {
    return GameConfig::RESOLUTION.x;
}
double designHeight() {
    return GameConfig::RESOLUTION.y;
}

// One row of the result table, by star count (-1 a failure).
struct Result {
    const char* word;
    const char* sound;  // "" for none
    const std::string* mood;
};

Result resultFor(int starCount) {
    switch (starCount) {
        case 0:
            return {"MEH!", "", &FishAnimList::SAD};
        case 1:
            return {"NICE!", "sounds/EndScreen_Sad.mp3", &FishAnimList::UNHUPPY};
        case 2:
            return {"GREAT JOB!", "sounds/EndScreen_TwoStar.mp3", &FishAnimList::HAPPY};
        default:
            if (starCount >= 3) return {"AWESOME!", "sounds/Wheel_Win.mp3", &FishAnimList::AMAZED};
            return {"TOO BAD!", "sounds/Wheel_Lose.mp3", &FishAnimList::ANGRY};
    }
}

void centrePivot(plat::DisplayObject& d) {
    plat::Rectangle b = d.getBounds(&d);
    d.setPivot(b.x + b.width / 2, b.y + b.height / 2);
}

}  // namespace

EndScreenVC::EndScreenVC() = default;

EndScreenVC::~EndScreenVC() {
    // Nothing of the screen may outlive it, even when it was never taken off the display.
    plat::Clock::main().cancelAll(this);
}

plat::TexturePtr EndScreenVC::texture(const std::string& name) const {
    plat::TexturePtr t = _assets ? _assets->getTexture(name) : nullptr;
    if (t) return t;
    plat::Log::line("EndScreenVC: no texture \"" + name + "\"; drawing nothing in its place");
    return plat::Texture::solid(1, 1, 0x00000000, name);
}

void EndScreenVC::playSound(const std::string& name, double volume) {
    if (_assets && !name.empty()) _assets->playSound(name, volume);
}

plat::CallId EndScreenVC::later(double ms, std::function<void()> fn) {
    return plat::Clock::main().callLater(ms, std::move(fn), this, this);
}

void EndScreenVC::cancel(plat::CallId& id) {
    if (id) plat::Clock::main().cancel(id);
    id = 0;
}

std::string EndScreenVC::getTimeText(int seconds) {
    if (seconds < 60) return std::to_string(seconds);
    const int s = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

// ---------------------------------------------------------------- content

void EndScreenVC::addContent(IAssetModel& assetModel) {
    _assets = &assetModel;
    _params = paramAs<EndGameParamVO>(_paramObjectBase);
    if (!_params) {
        plat::Log::line("EndScreenVC: no result record; showing an empty success");
        _params = std::make_shared<EndGameParamVO>();
    }
    const EndGameParamVO& p = *_params;
    _total = (p.starCount > 0 ? p.starCount * p.starAdditionalPoint : 0) + p.moveScore +
             (p.remainingTime > 0 ? p.remainingTime * p.timeAdditionalPoint : 0);
    Result result = resultFor(p.starCount);
    _soundKey = result.sound;
    _mood = *result.mood;

    if (GameConfig::allowAds) APIManager::instance().adManager().showAd("levelCompleted");
    addBackground();
    addDecoration();
    addFish();
    addStars();
    addFeedbackWord();
    addRows();
    dispatchEventWith(ON_CONTENT_READY);
}

void EndScreenVC::addBackground() {
    // Worlds without art of their own borrow the first world's.
    const int world = _params->worldId >= 0 && _params->worldId <= 2 ? _params->worldId : 0;
    const std::string n = std::to_string(world + 1);
    auto tiles =
        std::make_shared<plat::TiledImage>(texture("world" + n + "tile"), designWidth(), designHeight());
    tiles->setAlpha(0.75);
    tiles->setName("tiles");
    addChild(tiles);
    auto picture = std::make_shared<plat::Image>(texture("world" + n + "bg"));
    picture->setWidth(designWidth());
    picture->setHeight(designHeight());
    picture->setTouchable(false);
    picture->setName("background");
    addChild(picture);
}

void EndScreenVC::addDecoration() {
    const int stars = _params->starCount;
    if (stars >= 3) {
        _rays = std::make_shared<plat::Image>(texture("SUN2"));
        centrePivot(*_rays);
        _rays->setScale(3.5);
        _rays->setAlpha(0.4);
        _rays->setColor(0xFEEB84);
        _rays->setPosition(designWidth() / 2, designHeight() * 0.32);
        _rays->setTouchable(false);
        addChild(_rays);
        rotate(*_rays, 5);
    }
    if (stars >= 1) {
        auto spot = std::make_shared<plat::Image>(texture("Spot"));
        spot->setPivot(spot->width() / 2, 0);
        spot->setScale(3.5);
        spot->setAlpha(0.2);
        spot->setPosition(designWidth() / 2, 0);
        _decoration = spot;
    } else {
        auto overlay = std::make_shared<plat::Image>(texture("obj_sadoverlay"));
        overlay->setWidth(designWidth());
        overlay->setHeight(designHeight());
        overlay->setAlpha(0.1);
        _decoration = overlay;
    }
    _decoration->setTouchable(false);
    addChild(_decoration);
}

void EndScreenVC::addFish() {
    _frame = std::make_shared<plat::Image>(texture("busterframe"));
    _frame->setScale(0.7);
    _frame->setPosition((designWidth() - _frame->width()) / 2, (designHeight() - _frame->height()) * 0.32);
    _frame->setName("fishFrame");
    addChild(_frame);
    _frameBottom = _frame->y() + _frame->height();

    std::vector<plat::TexturePtr> frames =
        _assets ? _assets->getTextures("buster0") : std::vector<plat::TexturePtr>{};
    if (frames.empty()) frames.push_back(texture("buster0"));
    _fish = std::make_shared<plat::MovieClip>(std::move(frames), FISH_FPS);
    centrePivot(*_fish);
    _fish->setScale(1.7);
    _fish->setPosition(_frame->x() + _frame->width() / 2 + 13, _frame->y() + _frame->height() / 2);
    _fish->pause();
    addChild(_fish);
    plat::Juggler::main().add(_fish.get());
}

void EndScreenVC::addStars() {
    std::vector<plat::TexturePtr> frames =
        _assets ? _assets->getTextures("staranim") : std::vector<plat::TexturePtr>{};
    if (frames.empty()) frames.push_back(texture("staranim"));
    for (auto& star : _stars) {
        star = std::make_shared<plat::MovieClip>(frames, STAR_FPS);
        star->setLoop(false);
        star->stop();
        centrePivot(*star);
        star->addEventListener(plat::MovieClip::COMPLETE, this, &EndScreenVC::onStarComplete);
    }
    auto& second = _stars[1];
    second->setScale(1.7);
    second->setPosition(designWidth() / 2, _frame->y() - second->height() / 2);
    for (int side : {-1, 1}) {
        auto& star = _stars[side < 0 ? 0 : 2];
        star->setScale(1.2);
        star->setRotation(0.45 * side);
        // Beside the middle star, overlapping it by 20 and standing 30 lower.
        const double offset = second->width() / 2 + star->naturalWidth() * 1.2 / 2 - 20;
        star->setPosition(second->x() + side * offset, second->y() + 30);
    }
    for (int i : {0, 2, 1}) {
        addChild(_stars[static_cast<std::size_t>(i)]);
        plat::Juggler::main().add(_stars[static_cast<std::size_t>(i)].get());
    }
}

void EndScreenVC::addFeedbackWord() {
    const auto& second = _stars[1];
    const double top = second->y() - second->height() - 10;
    _feedback = std::make_shared<plat::TextField>(designWidth(), 100, resultFor(_params->starCount).word,
                                                  GameConfig::MAIN_FONT, 70, WHITE);
    _feedback->setShadow(plat::TextShadow{3, 0.785398163, 0x000000, 0.45, 6, 1});
    // Short screens keep the word inside the top edge.
    _feedback->setY(top > 10 ? top : 10);
    _feedback->setName("feedbackWord");
    addChild(_feedback);
    plat::TweenVars drop;
    drop.set("y", -100);
    drop.delay = 0.1;
    drop.ease = plat::ease::bounceOut;
    drop.onComplete = [this] { onWordDropped(); };
    plat::TweenEngine::main().from(_feedback.get(), 0.5, std::move(drop));
}

std::shared_ptr<plat::TextField> EndScreenVC::addRowText(double x, double y, double size, plat::HAlign align,
                                                         const std::string& text) {
    auto field = std::make_shared<plat::TextField>(designWidth() / 2 - 10, _rowHeight, text,
                                                   GameConfig::MAIN_FONT, size, WHITE);
    field->setHAlign(align);
    field->setShadow(plat::TextShadow::slight());
    field->setPosition(x, y);
    addChild(field);
    return field;
}

void EndScreenVC::addRows() {
    // The bonus lines pass just below the frame; the rows stand under them.
    _rowsTop = _frameBottom + 55;
    const char* labels[] = {"TIME:", "SCORE:", "HIGH SCORE:"};
    std::shared_ptr<plat::TextField>* values[] = {&_timeValue, &_scoreValue, &_highScoreValue};
    const std::string texts[] = {getTimeText(_params->remainingTime), "0",
                                 std::to_string(_params->highScore)};
    for (int i = 0; i < 3; ++i) {
        const double y = _rowsTop + i * _rowHeight;
        addRowText(0, y, 30, plat::HAlign::Right, labels[i]);
        *values[i] = addRowText(designWidth() / 2 + 10, y, 42, plat::HAlign::Left, texts[i]);
    }
}

// ---------------------------------------------------------------- timed sequence

void EndScreenVC::onWordDropped() {
    playSound(_soundKey, 0.4);
    _starSequenceCall = later(100, [this] {
        _starSequenceCall = 0;
        startStarSequence();
    });
}

void EndScreenVC::startStarSequence() {
    const EndGameParamVO& p = *_params;
    if (p.starCount >= 1) {
        addDescription("+ " + std::to_string(p.starCount * p.starAdditionalPoint) + " Star Bonus!");
        playStar(0);
    }
    if (p.starCount >= 2) later(300, [this] { playStar(1); });
    if (p.starCount >= 3) later(600, [this] { playStar(2); });
    if (p.moveScore > 0) later(1000, [this] { addMoveBonus(); });
    _countUpStartCall = later(p.moveScore > 0 ? 2000 : 1000, [this] {
        _countUpStartCall = 0;
        convertTimeToScore();
    });
}

void EndScreenVC::playStar(int index) {
    _stars[static_cast<std::size_t>(index)]->play();
}

void EndScreenVC::onStarComplete(plat::Event&) {
    addToScore(_params->starAdditionalPoint);
}

void EndScreenVC::addMoveBonus() {
    addDescription("+ " + std::to_string(_params->moveScore) + " Move Bonus!");
    addToScore(_params->moveScore);
}

void EndScreenVC::convertTimeToScore() {
    _countUpStep = 0;
    EndGameParamVO& p = *_params;
    if (!_firstSec) {
        _firstSec = true;
        if (p.remainingTime > 0)
            addDescription("+ " + std::to_string(p.remainingTime * p.timeAdditionalPoint) + " Time Bonus!");
    }
    if (p.remainingTime <= 0) {
        finishCountUp();
        return;
    }
    playSound(SoundList::COUNTER_SOUND, 0.2);
    --p.remainingTime;
    addToScore(p.timeAdditionalPoint);
    _timeValue->setText(getTimeText(p.remainingTime));
    _countUpStep = later(COUNT_STEP_MS, [this] { convertTimeToScore(); });
}

void EndScreenVC::finishCountUp() {
    _finished = true;
    // The record's total, not the text: a star still turning has not added its points yet.
    if (_total > _params->highScore) {
        _highScoreValue->setText(std::to_string(_total));
        plat::ValueEvent<int> beaten(NEW_HIGH_SCORE, _total);
        dispatchEvent(beaten);
        if (isDisposed()) return;
        addHighScoreBadge();
    }
    addCoins();
}

void EndScreenVC::addHighScoreBadge() {
    _badge = std::make_shared<plat::Sprite>();
    _badgeBurst = std::make_shared<plat::Image>(texture("popup_store_special"));
    _badgeBurst->setAlpha(0.7);
    auto word = std::make_shared<plat::Image>(texture("high_score"));
    for (const auto& part : {_badgeBurst, word}) {
        centrePivot(*part);
        part->setScale(0.7);
        _badge->addChild(part);
    }
    _badge->setRotation(PI / 8);
    // Right of the rows, level with the score row and reaching down to the high score's.
    _badge->setPosition(designWidth() - _badgeBurst->width() / 2 - 10, _rowsTop + _rowHeight * 1.5);
    _badge->setName("highScoreBadge");
    addChild(_badge);
    playSound(SoundList::ENDSCREEN_HISCORE, 1.5);
    later(BADGE_CYCLE_MS, [this] { cycleBadgeColor(); });
}

void EndScreenVC::cycleBadgeColor() {
    _colorIndex = (_colorIndex + 1) % colors.size();
    _badgeBurst->setColor(colors[_colorIndex]);
    later(BADGE_CYCLE_MS, [this] { cycleBadgeColor(); });
}

void EndScreenVC::addCoins() {
    const int count = _params->coinWon;
    if (count <= 0) return;
    const plat::TexturePtr coinTexture = texture("obj_coin_front");
    for (int i = 0; i < count; ++i) {
        auto coin = std::make_shared<plat::Image>(coinTexture);
        centrePivot(*coin);
        coin->setPosition(20 + coin->width() / 2, _rowsTop + _rowHeight / 2 + i * coin->height() / 4);
        coin->setRotation(-PI / 8);
        addChild(coin);
        _coins.push_back(coin);
        plat::TweenVars fly;
        fly.set("scale", 4).set("alpha", 0).set("rotation", 0);
        fly.delay = 0.5 + 0.3 * i;
        fly.ease = plat::ease::elasticOut;
        fly.onComplete = [this] { playSound(SoundList::COIN_COLLECT_1, 1); };
        plat::TweenEngine::main().from(coin.get(), 0.8, std::move(fly));
    }
    later(500, [this, count] { addDescription("+ " + std::to_string(count) + " Coin!"); });
}

void EndScreenVC::addDescription(const std::string& text) {
    auto line = std::make_shared<plat::TextField>(designWidth(), 50, text, GameConfig::MAIN_FONT, 42, WHITE);
    line->setShadow(plat::TextShadow::slight());
    line->setY(_frameBottom + 2);
    line->setName("bonusLine");
    addChild(line);
    plat::TweenVars in;
    in.set("x", -designWidth());
    plat::TweenEngine::main().from(line.get(), 0.2, std::move(in));
    plat::TweenVars out;
    out.set("x", designWidth());
    out.delay = 0.9;
    plat::TextField* raw = line.get();
    out.onComplete = [raw] { raw->removeFromParent(true); };
    plat::TweenEngine::main().to(raw, 0.2, std::move(out));
}

int EndScreenVC::shownScore() const {
    if (!_scoreValue) return 0;
    const std::string& t = _scoreValue->text();
    int value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    (void)ptr;
    return ec == std::errc() ? value : 0;
}

void EndScreenVC::addToScore(int points) {
    if (_scoreValue) _scoreValue->setText(std::to_string(shownScore() + points));
}

void EndScreenVC::clearScreen() {
    if (_feedback) plat::TweenEngine::main().killTweensOf(_feedback.get());
    cancel(_starSequenceCall);
    cancel(_countUpStartCall);
    cancel(_countUpStep);
}

// ---------------------------------------------------------------- buttons

std::shared_ptr<IconButton> EndScreenVC::makeButton(const std::string& icon, const std::string& event,
                                                    double scale) {
    auto button = std::make_shared<IconButton>(texture("button_bg_1"), texture(icon), texture("button_bg_2"));
    button->setScale(scale);
    button->setName(icon);
    const bool leaves = event == NEXT_CLICKED || event == LEVEL_SELECT_CLICKED || event == RESTART_CLICKED ||
                        event == MENU_CLICKED;
    button->addEventListener(
        IconButton::TRIGGERED, plat::ListenerKey::named(this, icon),
        [this, event, leaves](plat::Event&) {
            if (leaves) clearScreen();
            if (!event.empty()) {
                dispatchEventWith(event);
                return;
            }
            // The leaderboard: shown when signed in, else after a sign-in that succeeds.
            GameServicesManager& services = APIManager::instance().gameServiceManager();
            if (services.checkSignedIn()) {
                services.showAllLeaderboards(CorvexConfig::HIGH_SCORE_LEADER_BOARD);
            } else {
                services.signIn();
                GameConfig::willOpenLeaderBoardOnSignIn = true;
            }
        },
        this);
    addChild(button);
    return button;
}

void EndScreenVC::layoutRow(const std::vector<std::shared_ptr<IconButton>>& row, double top) {
    double total = -10;
    for (const auto& b : row) total += b->width() + 10;
    double x = (designWidth() - total) / 2;
    for (const auto& b : row) {
        b->setPosition(x, top);
        x += b->width() + 10;
    }
}

void EndScreenVC::addButtons(bool isNextActive) {
    const bool failed = _params && _params->starCount == -1;
    const bool next = !failed && isNextActive;
    _row1.push_back(makeButton("home_icon", MENU_CLICKED, 1));
    if (!next) _row1.push_back(makeButton("levels_icon", LEVEL_SELECT_CLICKED, 1));
    _row1.push_back(makeButton("retry_icon", RESTART_CLICKED, 1));
    if (next) _row1.push_back(makeButton("next_icon", NEXT_CLICKED, 1));
    const double top1 = _rowsTop + 3 * _rowHeight + 20;
    layoutRow(_row1, top1);

    _row2.push_back(makeButton("leaderboards_icon", "", 0.8));
    _row2.push_back(makeButton("facebook_icon", FACEBOOK_CLICK, 0.8));
    _row2.push_back(makeButton("twitter_icon", TWITTER_CLICK, 0.8));
    layoutRow(_row2, top1 + _row1.front()->height() + 5);
}

// ---------------------------------------------------------------- moods and turning

void EndScreenVC::playFishAnim(const std::string& type) {
    if (!_fish || isDisposed()) return;
    const FishAnimList::Range range = FishAnimList::rangeOf(type);
    _fish->setCurrentFrame(range.first);
    plat::TweenVars run;
    run.frame = range.last;
    run.ease = plat::ease::linear;
    run.onComplete = [this, type] { later(1000, [this, type] { playFishAnim(type); }); };
    plat::TweenEngine::main().to(_fish.get(), (range.last - range.first) / FISH_FPS, std::move(run));
}

void EndScreenVC::rotate(plat::DisplayObject& display, double time) {
    display.setRotation(0);
    plat::TweenVars turn;
    turn.set("rotation", 2 * PI);
    turn.ease = plat::ease::linear;
    turn.repeat = -1;
    plat::TweenEngine::main().to(&display, time, std::move(turn));
}

void EndScreenVC::didEnterScene() {
    playFishAnim(_mood.empty() ? FishAnimList::IDLE : _mood);
    ScreenBase::didEnterScene();
}

void EndScreenVC::didExitScene() {
    ScreenBase::didExitScene();
    if (_exited) return;
    _exited = true;
    auto self = shared_from_this();  // the display may hold the last reference
    removeFromParent();
    dispose();
}

void EndScreenVC::dispose() {
    if (isDisposed()) return;
    clearScreen();
    for (auto& star : _stars)
        if (star) plat::Juggler::main().remove(star.get());
    if (_fish) plat::Juggler::main().remove(_fish.get());
    ScreenBase::dispose();
}

}  // namespace qm
