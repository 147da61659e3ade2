/*
 * Builds the title screen and animates it with the shared tween engine. addContent comes first: it
 * creates the logo and controls at alpha 0, places them by measuring the logo at rest and starts
 * the fish. didEnterScene then drops the logo, and the end of the last shadow's drop calls
 * onLogoShown, which fades in the controls and starts the colour timer. Taps on Play and Settings
 * go out as events, while the service buttons call their managers directly. Tweens and callbacks
 * hold raw pointers to the view or its parts, so dispose stops them before letting the parts go.
 */
#include "screens/mainmenu/view/MainMenuVC.h"

#include <cmath>

#include "GameConfig.h"
#include "controls/IconButton.h"
#include "controls/StateButton.h"
#include "corvex/analytics/AnalyticLogDataVO.h"
#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/IAssetModel.h"
#include "platform/core/Log.h"
#include "platform/display/Juggler.h"
#include "platform/input/TouchEvent.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/TiledImage.h"
#include "screens/FishLoop.h"
#include "screens/GamePost.h"

namespace qm {

namespace {

plat::TweenEngine& tweens() {
    return plat::TweenEngine::main();
}

// One image of the logo: where it stands, where it drops (or rises) from, and when.
struct LogoPart {
    // Holds the address of the name, so the table can be built whether or not that string has been
    // constructed yet; it is read only in addLogo.
    const std::string* texture;
    // Positions are in the logo container's space and mark the image's centre, because addLogo
    // centres each pivot.
    double x, startY, endY, delay;
};

// Shadows first, then the words, so each word covers its shadow.
const LogoPart LOGO_PARTS[] = {
    {&AssetList::LOGO_TOLVANE_SHADOW, 0, 53, 13, 0}, {&AssetList::LOGO_WORD_2_SHADOW, -225, 151, 121, 0.3},
    {&AssetList::LOGO_WORD_3_SHADOW, -66, 156, 125, 0.4}, {&AssetList::LOGO_WORD_4_SHADOW, 153, 155, 125, 0.6},
    {&AssetList::LOGO_TOLVANE, 0, -90, 0, 0},           {&AssetList::LOGO_WORD_2, -225, 48, 108, 0.3},
    {&AssetList::LOGO_WORD_3, -66, 53, 113, 0.4},       {&AssetList::LOGO_WORD_4, 153, 57, 112, 0.6},
};
// The fourth word's shadow ends last: its end brings in the controls.
constexpr std::size_t LAST_SHADOW = 3;

// Uses the bounds rather than y plus height, so pivots and offset children are counted.
double bottomOf(const plat::DisplayObject& object, const plat::DisplayObject* space) {
    plat::Rectangle b = object.getBounds(space);
    return b.y + b.height;
}

void fadeIn(plat::DisplayObject* object, double seconds, double delay) {
    plat::TweenVars v;
    v.set("alpha", 1);
    v.delay = delay;
    tweens().to(object, seconds, std::move(v));
}

}  // namespace

MainMenuVC::MainMenuVC() = default;
MainMenuVC::~MainMenuVC() {
    // dispose normally drops the timer; this covers a view destroyed without it, since the timer's
    // handler points here.
    if (_colorTimer) _colorTimer->stop();
}

plat::TexturePtr MainMenuVC::texture(const std::string& name) const {
    plat::TexturePtr t = _assetModel ? _assetModel->getTexture(name) : nullptr;
    return t ? t : plat::Texture::solid(1, 1, 0x00000000, name);
}

std::shared_ptr<IconButton> MainMenuVC::iconButton(const std::string& icon) const {
    return std::make_shared<IconButton>(texture(AssetList::BUTTON_BG_1), texture(icon),
                                        texture(AssetList::BUTTON_BG_2));
}

void MainMenuVC::initialize() {
    plat::Log::line("MainMenuVC initialized");
}

void MainMenuVC::addContent(IAssetModel& assetModel) {
    // Kept as a raw pointer and used again by addIntro and closeIntro, so the model must outlive
    // the view.
    _assetModel = &assetModel;
    const double W = GameConfig::RESOLUTION.x, H = GameConfig::RESOLUTION.y;

    auto tile = std::make_shared<plat::TiledImage>(texture(AssetList::WORLD_1_TILE), W, H);
    tile->setAlpha(0.75);
    addChild(tile);
    auto overlay = std::make_shared<plat::Image>(texture(AssetList::WORLD_1_BG));
    overlay->setWidth(W);
    overlay->setHeight(H);
    overlay->setTouchable(false);
    addChild(overlay);
    auto vignette = std::make_shared<plat::Image>(texture(AssetList::VIGNETTE));
    vignette->setWidth(W);
    vignette->setHeight(H);
    vignette->setAlpha(0.3);
    addChild(vignette);

    addLogo();
    addControls();
    // Needs both the logo and the controls, since it shares out the height they leave free.
    layout();
    startFishLoop();
    dispatchEventWith(ON_CONTENT_READY);
}

void MainMenuVC::addLogo() {
    _logoContainer = addChild(std::make_shared<plat::Sprite>());
    // Only x is final here; layout() replaces the y.
    _logoContainer->setPosition(GameConfig::RESOLUTION.x / 2, 200);
    for (const LogoPart& part : LOGO_PARTS) {
        auto image = std::make_shared<plat::Image>(texture(*part.texture));
        image->alignPivotCenter();
        image->setPosition(part.x, part.startY);
        image->setAlpha(0);
        _logoContainer->addChild(image);
        // Filled in table order: didEnterScene pairs _logoParts[i] with LOGO_PARTS[i].
        _logoParts.push_back(image);
    }
    std::vector<plat::TexturePtr> frames =
        _assetModel ? _assetModel->getTextures(AssetList::BUSTER_ANIM) : std::vector<plat::TexturePtr>{};
    // The clip needs at least one frame, so an empty list falls back to a single texture.
    if (frames.empty()) frames.push_back(texture(AssetList::BUSTER_ANIM));
    _fish = std::make_shared<plat::MovieClip>(frames, 24);
    _fish->alignPivotCenter();
    _fish->setScale(0.1);
    _fish->setPosition(117, 113);
    _fish->setAlpha(0);
    _logoContainer->addChild(_fish);
    // On the animation clock but held: a tween sets its frame.
    plat::Juggler::main().add(_fish.get());
    _fish->stop();
}

void MainMenuVC::addControls() {
    const double W = GameConfig::RESOLUTION.x;
    _playButton = std::make_shared<StateButton>(texture(AssetList::BLUE_BUTTON), "PLAY");
    _playButton->setFontName(GameConfig::MAIN_FONT);
    _playButton->setFontSize(80);
    _playButton->setFontColor(0xFFFFFF);
    _playButton->setMargin(10);
    _playButton->setAlpha(0);
    // Centred only after the font and margin are set, as these can change the width.
    _playButton->setX((W - _playButton->width()) / 2);
    _playButton->addEventListener(StateButton::TRIGGERED, this, &MainMenuVC::onPlay);
    addChild(_playButton);

    _firstRow = std::make_shared<plat::Sprite>();
    _firstRow->setAlpha(0);
    _settingsButton = _firstRow->addChild(iconButton(AssetList::SETTINGS_ICON));
    _leaderboardButton = _firstRow->addChild(iconButton(AssetList::LEADERBOARDS_ICON));
    _leaderboardButton->setX(_settingsButton->x() + _settingsButton->width() + 10);
    _settingsButton->addEventListener(StateButton::TRIGGERED, this, &MainMenuVC::onSettings);
    _leaderboardButton->addEventListener(StateButton::TRIGGERED, this, &MainMenuVC::onLeaderboard);
    _firstRow->setX((W - _firstRow->width()) / 2);
    addChild(_firstRow);

    _secondRow = std::make_shared<plat::Sprite>();
    _secondRow->setAlpha(0);
    double x = 0;
    // Walks over the addresses of the members, so the loop both fills them and picks the icon by
    // comparing addresses.
    for (auto* slot : {&_moreGamesButton, &_facebookButton, &_twitterButton}) {
        const std::string& icon = slot == &_moreGamesButton  ? AssetList::MORE_GAME_ICON
                                  : slot == &_facebookButton ? AssetList::FACEBOOK_ICON
                                                             : AssetList::TWITTER_ICON;
        *slot = _secondRow->addChild(iconButton(icon));
        (*slot)->setScale(0.8);
        (*slot)->setX(x);
        // The gap added after the last button moves no child, so it does not widen the row or
        // shift its centring below.
        x += (*slot)->width() + 10;
    }
    _moreGamesButton->addEventListener(StateButton::TRIGGERED, this, &MainMenuVC::onMoreGames);
    _facebookButton->addEventListener(StateButton::TRIGGERED, this, &MainMenuVC::onFacebook);
    _twitterButton->addEventListener(StateButton::TRIGGERED, this, &MainMenuVC::onTwitter);
    _secondRow->setX((W - _secondRow->width()) / 2);
    addChild(_secondRow);

    _rateText = std::make_shared<plat::TextField>(100, 70, "RATE US!", GameConfig::MAIN_FONT, 70, 0xFFFFFF);
    _rateText->setAutoSize(plat::TextAutoSize::Horizontal);
    _rateText->setHAlign(plat::HAlign::Center);
    _rateText->setVAlign(plat::VAlign::Center);
    // Over the tiled grass the letters need a dark rim, whatever colour they cycle through.
    _rateText->setGlow(plat::TextGlow::outline());
    _rateText->setAlpha(0);
    _rateText->setX((W - _rateText->width()) / 2);
    _rateText->addEventListener(plat::TouchEvent::TOUCH, this, &MainMenuVC::onRateTouch);
    addChild(_rateText);
}

void MainMenuVC::layout() {
    // Measured before any tween moves the logo: words raised, shadows lowered, fish small.
    const double H = GameConfig::RESOLUTION.y;
    const double logoHeight = _logoContainer->getBounds(this).height;
    // The shares used below, 0.35 twice and 0.1 three times, add up to the whole of this free
    // height. The 35 added here matches the 35 by which Play is pulled up into the logo's bounds.
    // For example, with a screen height of 960, logo 300, Play 100, rate text 70 and settings
    // button 90, free is 415: two shares of 145.25 and three of 41.5.
    const double free = std::trunc(H - logoHeight - _playButton->height() - _rateText->height() -
                                   2 * _settingsButton->height() + 35 + 70);
    _logoContainer->setY(70 + 0.35 * free);
    // From here down each y is read from the part placed just before it, so the order of these
    // lines matters.
    _playButton->setY(bottomOf(*_logoContainer, this) - 35 + 0.35 * free);
    _firstRow->setY(bottomOf(*_playButton, this) + 0.1 * free);
    _rateText->setY(bottomOf(*_firstRow, this) + 0.1 * free);
    _secondRow->setY(bottomOf(*_rateText, this) + 0.1 * free);
}

void MainMenuVC::startFishLoop() {
    if (!isDisposed()) FishLoop::start(_fish);
}

void MainMenuVC::didEnterScene() {
    // Without content there is nothing to animate, and only the base hook runs.
    if (_logoContainer) {
        for (std::size_t i = 0; i < _logoParts.size(); ++i) {
            plat::TweenVars drop;
            drop.set("alpha", 1).set("y", LOGO_PARTS[i].endY);
            drop.delay = LOGO_PARTS[i].delay;
            drop.ease = plat::ease::elasticOut;
            // This shadow waits 0.6 and runs 0.7 seconds, so the controls begin about 1.3 seconds
            // after entry.
            if (i == LAST_SHADOW) drop.onComplete = [this] { onLogoShown(); };
            tweens().to(_logoParts[i].get(), 0.7, std::move(drop));
        }
        plat::TweenVars grow;
        grow.set("scaleX", 0.6).set("scaleY", 0.6);
        // Growth starts at 1.2 seconds while the fish is still at alpha 0; onLogoShown reveals it
        // at about 1.3, already growing, and it reaches full size at 1.7.
        grow.delay = 1.2;
        tweens().to(_fish.get(), 0.5, std::move(grow));
    }
    ScreenBase::didEnterScene();
}

void MainMenuVC::onLogoShown() {
    if (isDisposed()) return;
    _fish->setAlpha(1);
    fadeIn(_playButton.get(), 0.5, 0);
    fadeIn(_firstRow.get(), 1, 0.3);
    fadeIn(_rateText.get(), 1, 0.6);
    fadeIn(_secondRow.get(), 1, 0.9);
    // One timer per view: a repeated entry animation must not start a second one.
    if (_colorTimer) return;
    // 9999 repeats of 10 seconds last nearly 28 hours, in practice the whole visit.
    _colorTimer = std::make_shared<plat::Timer>(COLOR_TIMER_MS, COLOR_TIMER_REPEATS);
    _colorTimer->addEventListener(plat::TimerEvent::TIMER, this, &MainMenuVC::onColorTimer);
    _colorTimer->start();
}

void MainMenuVC::onColorTimer(plat::Event&) {
    playColorAnim(0.5);
}

void MainMenuVC::playColorAnim(double time) {
    if (isDisposed() || !_rateText) return;
    // A burst still running gives way to the new one.
    plat::Clock::main().cancel(_colorStepCall);
    plat::Clock::main().cancel(_colorFinishCall);
    colorStep();
    _colorFinishCall = tweens().delayedCall(time, [this] { finishColorAnim(); }, this, this);
}

void MainMenuVC::colorStep() {
    // Advances before use and wraps at the end: from the initial 0 the order is 1, 2, 3, 0. The
    // index is kept between bursts, so the next one carries on from there.
    colorIndex = colorIndex + 1 >= static_cast<int>(colors.size()) ? 0 : colorIndex + 1;
    _rateText->setColor(colors[colorIndex]);
    // The id is kept so that a new burst, or the end of this one, can cancel the pending step.
    _colorStepCall = tweens().delayedCall(COLOR_STEP_SECONDS, [this] { colorStep(); }, this, this);
}

// Also called by dispose, possibly before any content was built, hence the check on the text.
// White is the colour the text was created with.
void MainMenuVC::finishColorAnim() {
    plat::Clock::main().cancel(_colorStepCall);
    _colorStepCall = 0;
    if (_rateText) _rateText->setColor(0xFFFFFF);
}

void MainMenuVC::onPlay(plat::Event&) {
    dispatchEventWith(PLAY_CLICKED);
}

void MainMenuVC::onSettings(plat::Event&) {
    dispatchEventWith(SETTINGS_CLICKED);
}

void MainMenuVC::onLeaderboard(plat::Event&) {
    GameServicesManager& games = APIManager::instance().gameServiceManager();
    if (games.checkSignedIn()) {
        games.showAllLeaderboards(CorvexConfig::HIGH_SCORE_LEADER_BOARD);
        return;
    }
    // The board opens once the sign-in succeeded and the score went in.
    games.signIn();
    GameConfig::willOpenLeaderBoardOnSignIn = true;
}

void MainMenuVC::onMoreGames(plat::Event&) {
    APIManager::instance().moreGameManager().ShowMoreApp("chartboost");
    // The click is logged without regard to whether anything was shown.
    AnalyticLogDataVO log;
    log.category = "More_Games";
    log.action = "Click";
    log.param["action"] = "Click";
    log.value = 1;
    APIManager::instance().analyticsManager().logEvent(log);
}

WallPostDataVO MainMenuVC::feedPost() {
    return GamePost::make();
}

std::string MainMenuVC::tweetText() {
    // Every platform other than iOS gets the Android text.
    return CorvexConfig::platform == PlatformList::IOS ? CorvexConfig::TWITTER_POST_IOS
                                                       : CorvexConfig::TWITTER_POST_ANDROID;
}

void MainMenuVC::onFacebook(plat::Event&) {
    APIManager::instance().social().autoLoginAndWallPost(feedPost());
}

void MainMenuVC::onTwitter(plat::Event&) {
    APIManager::instance().social().postTweet(tweetText());
}

void MainMenuVC::onRateTouch(plat::TouchEvent& e) {
    // The text is not a button, so its touches are filtered here and only one that ends over it
    // opens the dialog.
    if (e.endedOver(_rateText.get())) APIManager::instance().rateModel().showRatingDialog();
}

void MainMenuVC::addIntro() {
    // One intro per view: refused while one is running and after one has closed.
    if (_introScroller || _introClosed) return;
    const double W = GameConfig::RESOLUTION.x, H = GameConfig::RESOLUTION.y;
    // Touches reach the menu through the scroller, so these buttons are switched off. closeIntro
    // does not switch them on again, since its event leads away from this screen.
    for (auto* button : {&_leaderboardButton, &_facebookButton, &_twitterButton})
        if (*button) (*button)->setEnabled(false);

    _introPicture = std::make_shared<plat::Image>(texture(AssetList::INTRO_PANORAMA));
    // Fits the picture to the screen height: one 480 high on a 960 screen is doubled. A height of
    // zero keeps scale 1 instead of dividing by it.
    const double scale = _introPicture->height() > 0 ? H / _introPicture->height() : 1;
    _introPicture->setScale(scale);
    _introScroller = std::make_shared<plat::ScrollContainer>(W, _introPicture->height());
    _introScroller->setVerticalScrollEnabled(false);
    _introScroller->setHorizontalScrollEnabled(true);
    _introScroller->setScrollStep(0);
    _introScroller->setThrowEnabled(false);
    // The player cannot drag it; touches go through to the menu beneath.
    _introScroller->setTouchable(false);
    _introScroller->setY((H - _introScroller->viewHeight()) / 2);
    _introScroller->addChild(_introPicture);
    addChild(_introScroller);

    plat::TweenVars scroll;
    // Scrolls by the part of the picture that does not fit: 3000 wide on a 640 screen gives 2360,
    // or 118 a second over the 20 seconds. A picture narrower than the screen gives 0 rather than
    // a negative target.
    scroll.set("horizontalScrollPosition", std::max(0.0, _introPicture->width() - W));
    scroll.ease = plat::ease::linear;
    scroll.onComplete = [this] { closeIntro(); };
    tweens().to(_introScroller.get(), INTRO_SECONDS, std::move(scroll));

    _skipButton = std::make_shared<StateButton>(texture(AssetList::INTRO_SKIP), "");
    _skipButton->setFontName(GameConfig::MAIN_FONT);
    _skipButton->setFontSize(80);
    _skipButton->setFontColor(0xFFFFFF);
    _skipButton->setMargin(10);
    _skipButton->setX((W - _skipButton->width()) / 2);
    _skipButton->setY(_introScroller->y() + _introScroller->viewHeight() - 20 - _skipButton->height());
    _skipButton->addEventListener(StateButton::TRIGGERED, this, &MainMenuVC::onSkip);
    // Added after the scroller, so it lies above the picture.
    addChild(_skipButton);
}

void MainMenuVC::onSkip(plat::Event&) {
    closeIntro();
}

void MainMenuVC::closeIntro() {
    // The skip and the end of the scroll may both come: one close per intro.
    if (_introClosed || !_introScroller) return;
    // Set before the teardown and the event, so a second close arriving meanwhile returns at the
    // check above; it also keeps addIntro from starting again.
    _introClosed = true;
    // The tween works on a raw pointer to the scroller, so it has to end before the scroller is
    // released.
    tweens().killTweensOf(_introScroller.get());
    // The picture goes before its texture is released further down, so it no longer shows those
    // pixels.
    _introPicture->removeFromParent(true);
    _introPicture.reset();
    _introScroller->removeFromParent(true);
    _introScroller.reset();
    _skipButton->removeFromParent(true);
    _skipButton.reset();
    // Shown at most once per run: its pixels need not stay.
    if (_assetModel) _assetModel->releaseTexture(AssetList::INTRO_PANORAMA);
    // Raised last: the mediator answers with a screen change, and by now isIntroRunning() is false
    // and no intro part is left.
    dispatchEventWith(INTRO_CLOSED);
}

// Runs from didExitScene and again from dispose, so it must stand being repeated. The juggler was
// given a raw pointer in addLogo, so the fish has to leave it before being released.
void MainMenuVC::stopFish() {
    if (!_fish) return;
    tweens().killTweensOf(_fish.get());
    _fish->stop();
    plat::Juggler::main().remove(_fish.get());
}

void MainMenuVC::didExitScene() {
    ScreenBase::didExitScene();
    // Holds the view to the end of this call, as leaving the parent may drop the last other
    // reference.
    auto self = sharedAs<MainMenuVC>();
    stopFish();
    removeFromParent();
    // A menu view serves one visit; releasing it ends its timer, delayed calls and tweens.
    dispose();
}

void MainMenuVC::dispose() {
    // A second call does nothing, so the teardown below runs on a view not yet disposed.
    if (isDisposed()) return;
    if (_colorTimer) {
        _colorTimer->stop();
        _colorTimer->removeListenersOf(this);
        _colorTimer.reset();
    }
    // Cancels the pending colour step while the text still exists. It leaves the finish call
    // alone, so that one is cancelled separately.
    finishColorAnim();
    plat::Clock::main().cancel(_colorFinishCall);
    stopFish();
    // The parts have different types, so each is cast to the common base to fit one list. Those
    // never built, or already closed like the intro, are null and skipped.
    for (plat::DisplayObject* part : {static_cast<plat::DisplayObject*>(_playButton.get()),
                                      static_cast<plat::DisplayObject*>(_firstRow.get()),
                                      static_cast<plat::DisplayObject*>(_secondRow.get()),
                                      static_cast<plat::DisplayObject*>(_rateText.get()),
                                      static_cast<plat::DisplayObject*>(_introScroller.get())})
        if (part) tweens().killTweensOf(part);
    for (auto& part : _logoParts) tweens().killTweensOf(part.get());
    // The containers are emptied before the view drops its own children, and only after the tweens
    // on their parts were killed.
    for (auto* container : {&_logoContainer, &_firstRow, &_secondRow})
        if (*container) (*container)->removeChildren(true);
    removeChildren(true);
    _logoParts.clear();
    _fish.reset();
    _introPicture.reset();
    _introScroller.reset();
    _skipButton.reset();
    // The base goes last, once this class has let go of its timer, calls and tweens.
    ScreenBase::dispose();
}

}  // namespace qm
