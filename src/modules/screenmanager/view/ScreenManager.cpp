#include "modules/screenmanager/view/ScreenManager.h"

#include <algorithm>
#include <chrono>

#include "GameConfig.h"
#include "platform/app/Application.h"
#include "platform/app/ResizeEvent.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "screens/transitions/ScreenTransition.h"

namespace qm {

namespace {

plat::Rectangle g_viewport{0, 0, 720, 960};

std::string number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

ScreenManager::ScreenManager()
    : _root(std::make_shared<plat::Sprite>()),
      _baseLayer(std::make_shared<plat::Sprite>()),
      _windowLayer(std::make_shared<plat::Sprite>()),
      _particleLayer(std::make_shared<plat::Sprite>()),
      _loadingLayer(std::make_shared<plat::Sprite>()) {
    _root->addChild(_baseLayer);
    _root->addChild(_windowLayer);
    _root->addChild(_particleLayer);
    _root->addChild(_loadingLayer);
    _windowLayer->setVisible(false);
    _loadingLayer->setTouchable(true);
    // The native size now; later ones come with the stage's resize events.
    if (auto* app = plat::Application::current())
        resizeViewport(app->nativeWidth(), app->nativeHeight());
    else
        resizeViewport(static_cast<int>(GameConfig::RESOLUTION.x),
                       static_cast<int>(GameConfig::RESOLUTION.y));
}

ScreenManager::~ScreenManager() {
    if (auto stage = _resizeStage.lock())
        stage->removeEventListener(plat::ResizeEvent::RESIZE, this, &ScreenManager::onStageResize);
}

plat::Rectangle ScreenManager::viewport() {
    return g_viewport;
}

void ScreenManager::resizeViewport(int nativeWidth, int nativeHeight) {
    plat::Rectangle design{0, 0, GameConfig::RESOLUTION.x, GameConfig::RESOLUTION.y};
    plat::Rectangle screen{0, 0, static_cast<double>(nativeWidth), static_cast<double>(nativeHeight)};
    // The design height follows the screen's shape at the start, so this only scales then; a
    // window resized to another shape shows the whole design between bars, nothing cut off.
    g_viewport = plat::fitRectangle(design, screen, plat::ScaleMode::ShowAll);
    if (auto* app = plat::Application::current()) app->setViewport(g_viewport);
    if (_currentScreen) _currentScreen->resize(nativeWidth, nativeHeight);
}

void ScreenManager::onStageResize(plat::Event& e) {
    if (auto* resize = dynamic_cast<plat::ResizeEvent*>(&e)) resizeViewport(resize->width, resize->height);
}

void ScreenManager::setDisplay(const std::shared_ptr<plat::DisplayObjectContainer>& container) {
    if (!container) return;
    container->addChild(_root);
    if (plat::Stage* stage = container->stage(); stage && _resizeStage.expired()) {
        _resizeStage = stage->sharedAs<plat::Stage>();
        stage->addEventListener(plat::ResizeEvent::RESIZE, this, &ScreenManager::onStageResize);
    }
}

void ScreenManager::setLoadingScreen(ScreenClass screenClass) {
    _loadingScreenClass = std::move(screenClass);
}

std::size_t ScreenManager::cachedScreenCount() {
    std::erase_if(_cache, [](const auto& w) { return w.expired(); });
    return _cache.size();
}

void ScreenManager::show(ScreenBasePtr screen, int time, const std::string& transition, bool cache,
                         std::any parameter) {
    if (!screen) {
        plat::Log::line("ScreenManager.show() :: screen parameter cannot be null");
        return;
    }
    if (screen == _shownScreen) {
        plat::Log::line("ScreenManager.show() :: the screen is already on display");
        return;
    }
    // A screen still waiting for its turn never comes in now: it leaves at once, so no hidden
    // screen stays on the display with a live mediator.
    if (_currentScreen && _currentScreen != _shownScreen && _currentScreen != screen)
        dropPendingScreen(_currentScreen);
    _previousScreen = _shownScreen;

    std::erase_if(_cache, [](const auto& w) { return w.expired(); });
    auto cached =
        std::find_if(_cache.begin(), _cache.end(), [&](const auto& w) { return w.lock() == screen; });
    _currentScreen = screen;
    if (cached == _cache.end() && cache) _cache.push_back(screen);

    _currentScreen->setParameter(std::move(parameter));
    _pendingTransition = {static_cast<double>(time), transition};
    _currentScreen->addEventListener(ScreenBase::ON_CONTENT_READY, this, &ScreenManager::onContentReady);
    _currentScreen->setVisible(false);
    // Entering the display runs the screen's initialize and attaches its mediator, which
    // usually builds the content (and may raise content-ready right here).
    _baseLayer->addChild(_currentScreen);
}

void ScreenManager::dropPendingScreen(const ScreenBasePtr& screen) {
    screen->removeEventListener(ScreenBase::ON_CONTENT_READY, this, &ScreenManager::onContentReady);
    if (_waitingForAssets == screen) _waitingForAssets.reset();
    _hasWaitingTransition = false;
    screen->didExitScene();
    if (screen->parent() == _baseLayer.get()) _baseLayer->removeChild(screen.get());
}

void ScreenManager::onContentReady(plat::Event& e) {
    plat::Log::line("onContentReadyListener");
    if (!_currentScreen || e.target() != _currentScreen.get()) return;
    // One transition per screen: a second content-ready from the same screen starts nothing.
    _currentScreen->removeEventListener(ScreenBase::ON_CONTENT_READY, this, &ScreenManager::onContentReady);
    if (_transitionCount > 0) {
        _hasWaitingTransition = true;
        return;
    }
    startWhenAssetsReady(std::chrono::steady_clock::now() + std::chrono::seconds(2));
}

void ScreenManager::setAssetHooks(std::function<bool()> ready, std::function<void()> shown) {
    _assetsReady = std::move(ready);
    _screenShown = std::move(shown);
}

void ScreenManager::startWhenAssetsReady(std::chrono::steady_clock::time_point giveUp) {
    // Real time, not frames: a machine busy elsewhere decodes slower, not in fewer frames.
    if (std::chrono::steady_clock::now() < giveUp && _assetsReady && !_assetsReady()) {
        // A frame later: what is decoding goes on meanwhile, on worker threads.
        _waitingForAssets = _currentScreen;
        plat::LifeGuard life(this);
        plat::Clock::main().callLater(
            0,
            [this, life, giveUp, screen = std::weak_ptr<ScreenBase>(_currentScreen)] {
                if (!life.alive() || screen.lock() != _currentScreen || _waitingForAssets != _currentScreen) return;
                startWhenAssetsReady(giveUp);
            },
            this);
        return;
    }
    _waitingForAssets.reset();
    startScreenTransition();
}

void ScreenManager::startScreenTransition() {
    ScreenBasePtr from = _shownScreen;
    ScreenBasePtr to = _currentScreen;
    _shownScreen = to;
    to->setVisible(true);
    // Counted before the start: an instant transition completes inside it.
    ++_transitionCount;
    plat::LifeGuard life(this);
    ScreenTransition transition(
        _pendingTransition.time,
        [this, life] {
            if (life.alive()) onScreenTransitionComplete();
        },
        _pendingTransition.type);
    transition.start(from, to);
}

void ScreenManager::onScreenTransitionComplete() {
    --_transitionCount;
    if (_transitionCount == 0 && _hasWaitingTransition) {
        _hasWaitingTransition = false;
        startWhenAssetsReady(std::chrono::steady_clock::now() + std::chrono::seconds(2));
        return;
    }
    if (_transitionCount == 0 && _screenShown) {
        // After the leaving screen's own clean-up, at the frame's end.
        plat::LifeGuard life(this);
        plat::Clock::main().callAtFrameEnd([this, life] {
            if (life.alive() && _transitionCount == 0 && _screenShown) _screenShown();
        });
    }
}

void ScreenManager::showPrevious() {
    if (auto previous = _previousScreen.lock()) show(previous, 1);
}

void ScreenManager::clearCache() {
    for (auto& w : _cache)
        if (auto s = w.lock(); s && s->parent() == _baseLayer.get()) _baseLayer->removeChild(s.get());
    _cache.clear();
}

std::shared_ptr<plat::DisplayObjectContainer> ScreenManager::getParticleLayer() {
    return _particleLayer;
}

void ScreenManager::showPopup(ScreenBasePtr popup, bool clearWindows, int time,
                              const std::string& transition) {
    if (!popup) {
        plat::Log::line("ScreenManager.showPopup() :: popup parameter cannot be null");
        return;
    }
    if (!_blocker) {
        // The black layer under the popups: the design area, taking every touch behind them.
        _blocker = std::make_shared<plat::Quad>(GameConfig::RESOLUTION.x, GameConfig::RESOLUTION.y, 0x000000);
        _blocker->setAlpha(0.6);
        _blocker->setTouchable(true);
        _windowLayer->addChildAt(_blocker, 0);
    }
    if (clearWindows) {
        while (!_windowQueue.empty()) {
            ScreenBasePtr p = _windowQueue.back();
            _windowQueue.pop_back();
            p->didExitScene();
        }
    } else if (!_windowQueue.empty()) {
        _windowQueue.back()->setVisible(false);
    }
    _windowQueue.push_back(popup);
    // The popup's mediator attaches here and builds the content, so its size is known below.
    _windowLayer->addChild(popup);
    _windowLayer->setVisible(true);

    double w = popup->width();
    double h = popup->height();
    plat::Log::line("show Popup screen width " + number(w) + " height " + number(h));
    popup->setPivot(w / 2, h / 2);
    const auto& res = GameConfig::RESOLUTION;
    if (res.x - w > 150 && res.y - h > 150) {
        plat::Rectangle fitted =
            plat::fitRectangle({0, 0, w, h}, {0, 0, res.x - 150, res.y - 150}, plat::ScaleMode::ShowAll);
        popup->setWidth(fitted.width);
        popup->setHeight(fitted.height);
    } else if (w > res.x || h > res.y) {
        // Larger than the design area (the short design of a wide window): shrunk evenly to fit,
        // with a border, so every button of it can be reached.
        constexpr double border = 20;
        plat::Rectangle fitted = plat::fitRectangle(
            {0, 0, w, h}, {0, 0, res.x - 2 * border, res.y - 2 * border}, plat::ScaleMode::ShowAll);
        popup->setWidth(fitted.width);
        popup->setHeight(fitted.height);
    }
    plat::Stage* stage = popup->stage();
    double cx = stage ? stage->stageWidth() / 2 : res.x / 2;
    double cy = stage ? stage->stageHeight() / 2 : res.y / 2;
    popup->setPosition(cx, cy);

    // A popup transition is no screen transition: the count and the waiting slot stay as they are.
    _popupTransition = {static_cast<double>(time), transition};
    ScreenTransition(_popupTransition.time, {}, _popupTransition.type).start(nullptr, popup);
}

void ScreenManager::closePopUp(bool closeAll) {
    if (closeAll) {
        while (!_windowQueue.empty()) {
            ScreenBasePtr p = _windowQueue.back();
            _windowQueue.pop_back();
            p->didExitScene();
        }
    } else if (!_windowQueue.empty()) {
        ScreenBasePtr p = _windowQueue.back();
        _windowQueue.pop_back();
        p->didExitScene();
        if (!_windowQueue.empty()) _windowQueue.back()->setVisible(true);
    }
    _windowLayer->setVisible(!_windowQueue.empty());
}

}  // namespace qm
