#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "modules/screenmanager/view/IScreenManager.h"
#include "modules/screenmanager/view/TransitionProps.h"
#include "platform/core/Trackable.h"
#include "platform/geom/Geometry.h"

namespace plat {
class DisplayObject;
class DisplayObjectContainer;
class Event;
class Sprite;
class Stage;
}  // namespace plat

namespace qm {

// Owns what the player sees: one screen at a time with a transition between screens, a stack
// of popups over it (only the top one visible) above a black layer that takes every touch
// behind them, a particle layer above the popups and a loading layer on top.
//
// Screen changes: a shown screen is added hidden and comes in once it raises
// ScreenBase::ON_CONTENT_READY. One screen transition runs at a time; a screen that becomes
// ready meanwhile waits in a single slot and comes in when the running one ends, always from
// the screen actually on display. A screen replaced before its transition could start leaves
// at once.
class ScreenManager : public IScreenManager, public plat::Trackable {
  public:
    ScreenManager();
    ~ScreenManager() override;

    void setDisplay(const std::shared_ptr<plat::DisplayObjectContainer>& container) override;
    void setLoadingScreen(ScreenClass screenClass) override;
    void show(ScreenBasePtr screen, int time = 1, const std::string& transition = "", bool cache = true,
              std::any parameter = {}) override;
    void showPopup(ScreenBasePtr popup, bool clearWindows = false, int time = 1,
                   const std::string& transition = "") override;
    void closePopUp(bool closeAll = false) override;
    void clearCache() override;
    std::shared_ptr<plat::DisplayObjectContainer> getParticleLayer() override;

    // Pictures decoded on demand: a screen comes in once `ready` answers true (its pictures'
    // pages decoded on worker threads meanwhile, the screen before it staying on display; two
    // seconds at most), and `shown` runs after each screen transition (pages no shown screen
    // holds a picture of can go then).
    void setAssetHooks(std::function<bool()> ready, std::function<void()> shown);

    // Shows the screen before the current one again, if there is one.
    void showPrevious();
    ScreenBasePtr currentScreen() const { return _currentScreen; }

    // Fits the design area into a native screen of this size (whole, centred: bars where a
    // resized window's shape differs from the design's) and tells the current screen.
    void resizeViewport(int nativeWidth, int nativeHeight);
    // The viewport last fitted, in native pixels (the slides move by it); it is handed to the
    // running application.
    static plat::Rectangle viewport();

    // State, for the game's own checks and tests.
    int transitionCount() const { return _transitionCount; }
    bool hasWaitingTransition() const { return _hasWaitingTransition; }
    ScreenBasePtr displayedScreen() const { return _shownScreen; }
    std::size_t popupCount() const { return _windowQueue.size(); }
    ScreenBasePtr topPopup() const { return _windowQueue.empty() ? nullptr : _windowQueue.back(); }
    std::size_t cachedScreenCount();
    std::shared_ptr<plat::Sprite> root() const { return _root; }
    std::shared_ptr<plat::Sprite> baseLayer() const { return _baseLayer; }
    std::shared_ptr<plat::Sprite> windowLayer() const { return _windowLayer; }
    std::shared_ptr<plat::Sprite> loadingLayer() const { return _loadingLayer; }
    std::shared_ptr<plat::DisplayObject> blocker() const { return _blocker; }

  private:
    void onContentReady(plat::Event& e);
    // Starts the transition once the screen's pictures are there.
    void startWhenAssetsReady(std::chrono::steady_clock::time_point giveUp);
    void startScreenTransition();
    void onScreenTransitionComplete();
    void dropPendingScreen(const ScreenBasePtr& screen);
    void onStageResize(plat::Event& e);

    std::weak_ptr<plat::Stage> _resizeStage;

    std::shared_ptr<plat::Sprite> _root;
    std::shared_ptr<plat::Sprite> _baseLayer;
    std::shared_ptr<plat::Sprite> _windowLayer;
    std::shared_ptr<plat::Sprite> _particleLayer;
    std::shared_ptr<plat::Sprite> _loadingLayer;
    std::shared_ptr<plat::DisplayObject> _blocker;

    ScreenBasePtr _currentScreen;  // last given to show
    // On display when the current one was requested; weak, like the cache.
    std::weak_ptr<ScreenBase> _previousScreen;
    ScreenBasePtr _shownScreen;  // last brought in by a transition
    TransitionProps _pendingTransition;
    TransitionProps _popupTransition;
    int _transitionCount = 0;
    bool _hasWaitingTransition = false;
    std::vector<ScreenBasePtr> _windowQueue;
    // Weak: the cache must not keep every screen ever shown alive.
    std::vector<std::weak_ptr<ScreenBase>> _cache;
    ScreenClass _loadingScreenClass;
    std::function<bool()> _assetsReady;
    std::function<void()> _screenShown;
    ScreenBasePtr _waitingForAssets;  // content ready, its pictures still decoding
};

}  // namespace qm
