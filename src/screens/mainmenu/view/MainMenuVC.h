#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corvex/social/WallPostDataVO.h"
#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include "screens/ScreenBase.h"

namespace plat {
class TouchEvent;
}

namespace qm {

class IAssetModel;
class IconButton;
class StateButton;

// The title screen: the logo dropping in with its shadows and the fish, PLAY, the Settings and
// leaderboard row, the blinking "RATE US!" and the more-games, Facebook and Twitter row. The
// service buttons reach the outside-services library themselves; PLAY, Settings and the intro's
// end go to the mediator as view events. One view serves one visit: leaving releases it.
class MainMenuVC : public ScreenBase {
  public:
    static inline const std::string PLAY_CLICKED = "MainMenuVC_playClicked";
    static inline const std::string SETTINGS_CLICKED = "MainMenuVC_SettingsClicked";
    static inline const std::string INTRO_CLOSED = "MainMenuVC_introClosed";
    static inline const std::string EDITOR_CLICKED = "MainMenuVC_editorClicked";
    static inline const std::string MAP_EDITOR_CLICKED = "MainMenuVC_mapEditorClicked";

    static constexpr double INTRO_SECONDS = 20;
    static constexpr double COLOR_TIMER_MS = 10000;
    static constexpr int COLOR_TIMER_REPEATS = 9999;
    static constexpr double COLOR_STEP_SECONDS = 0.03;

    MainMenuVC();
    ~MainMenuVC() override;

    // Builds the screen, lays it out, starts the fish and raises "content ready".
    void addContent(IAssetModel& assetModel);
    // The intro: the picture scrolling sideways over the menu, with its skip button.
    void addIntro();
    // The entry animation, then the base hook.
    void didEnterScene() override;
    // The base hook; then the fish stops and the view leaves the display and is released.
    void didExitScene() override;
    void playColorAnim(double time);
    void finishColorAnim();
    void dispose() override;

    // What the share buttons hand to the library.
    static WallPostDataVO feedPost();
    static std::string tweetText();

    static constexpr std::array<std::uint32_t, 4> colors{0xFF0000, 0x008000, 0x00FFFF, 0xFFFF00};
    int colorIndex = 0;

    // Parts, for the mediator's tests and the layout checks.
    const plat::SpritePtr& logoContainer() const { return _logoContainer; }
    const std::vector<plat::ImagePtr>& logoParts() const { return _logoParts; }
    const plat::MovieClipPtr& fish() const { return _fish; }
    const std::shared_ptr<StateButton>& playButton() const { return _playButton; }
    const plat::SpritePtr& firstRow() const { return _firstRow; }
    const plat::SpritePtr& secondRow() const { return _secondRow; }
    const std::shared_ptr<IconButton>& settingsButton() const { return _settingsButton; }
    const std::shared_ptr<IconButton>& leaderboardButton() const { return _leaderboardButton; }
    const std::shared_ptr<IconButton>& moreGamesButton() const { return _moreGamesButton; }
    const std::shared_ptr<IconButton>& facebookButton() const { return _facebookButton; }
    const std::shared_ptr<IconButton>& twitterButton() const { return _twitterButton; }
    const plat::TextFieldPtr& rateText() const { return _rateText; }
    const std::shared_ptr<plat::Timer>& colorTimer() const { return _colorTimer; }
    const plat::ScrollContainerPtr& introScroller() const { return _introScroller; }
    const std::shared_ptr<StateButton>& skipButton() const { return _skipButton; }
    bool isIntroRunning() const { return _introScroller != nullptr; }

  protected:
    void initialize() override;

  private:
    plat::TexturePtr texture(const std::string& name) const;
    std::shared_ptr<IconButton> iconButton(const std::string& icon) const;
    void addLogo();
    void addControls();
    void layout();
    void startFishLoop();
    void onLogoShown();
    void colorStep();
    void closeIntro();
    void stopFish();

    void onPlay(plat::Event& e);
    void onSettings(plat::Event& e);
    void onLeaderboard(plat::Event& e);
    void onMoreGames(plat::Event& e);
    void onFacebook(plat::Event& e);
    void onTwitter(plat::Event& e);
    void onRateTouch(plat::TouchEvent& e);
    void onColorTimer(plat::Event& e);
    void onSkip(plat::Event& e);

    IAssetModel* _assetModel = nullptr;
    plat::SpritePtr _logoContainer;
    std::vector<plat::ImagePtr> _logoParts;  // shadows, then words, in table order
    plat::MovieClipPtr _fish;
    std::shared_ptr<StateButton> _playButton;
    plat::SpritePtr _firstRow, _secondRow;
    std::shared_ptr<IconButton> _settingsButton, _leaderboardButton;
    std::shared_ptr<IconButton> _moreGamesButton, _facebookButton, _twitterButton;
    plat::TextFieldPtr _rateText;
    std::shared_ptr<plat::Timer> _colorTimer;
    plat::CallId _colorStepCall = 0;
    plat::CallId _colorFinishCall = 0;
    plat::ScrollContainerPtr _introScroller;
    plat::ImagePtr _introPicture;
    std::shared_ptr<StateButton> _skipButton;
    bool _introClosed = false;
};

}  // namespace qm
