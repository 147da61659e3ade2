#pragma once

#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale3Image.h"

namespace qm {

class IAssetModel;
class HeatmeterVC;
class StateButton;

// The band across the top of the play screen: pause, heat meter and retry above; the LEVEL,
// TIME, TOTAL SCORE and COINS fields below, with the skip button before COINS. It holds no game
// state: the play screen passes values in and its mediator hears the three button events.
class PlayScreenTopMenu : public plat::Sprite {
  public:
    static inline const std::string PAUSE_CLICKED = "PlayScreenTopMenu_pauseClicked";
    static inline const std::string REFRESH = "PlayScreenTopMenu_refresh";
    static inline const std::string SKIP_LEVEL = "PlayScreenTopMenu_skipLevel";
    static constexpr double RETRY_DELAY = 3;
    static constexpr double DISABLED_ALPHA = 0.3;

    PlayScreenTopMenu();
    ~PlayScreenTopMenu() override;

    void addContent(IAssetModel& assetModel, int pWidth, int pHeight);
    void setTime(int sec);
    void setScore(int score);
    void updateSkipCoin(int userCoin, int skipAmount);
    // Blinks the TIME field green five times; callers pass no argument.
    void timeAddedAnim(int i = 0);
    void disableSkipButton();
    // With false the three buttons stop taking taps for good (they keep their look).
    void toggleEnableButtons(bool isEnabled = false);
    void dispose() override;

    // "m:ss" for a positive time, "0" otherwise.
    static std::string formatTime(int sec);

    const plat::TextFieldPtr& levelNumberText() const { return _levelNumberText; }
    const std::shared_ptr<HeatmeterVC>& heatmeter() const { return _heatmeter; }
    // The freeze overlay over the TIME field; the play screen sets its alpha.
    plat::ImagePtr _freeze;

    // For the play screen's tests.
    const std::shared_ptr<StateButton>& pauseButton() const { return _pauseBtn; }
    const std::shared_ptr<StateButton>& retryButton() const { return _retryBtn; }
    const std::shared_ptr<StateButton>& skipButton() const { return _skipBtn; }
    const plat::TextFieldPtr& timerText() const { return _timerText; }
    const plat::TextFieldPtr& scoreText() const { return _scoreText; }
    const plat::TextFieldPtr& coinText() const { return _skipTf; }
    const plat::Scale3ImagePtr& timeGreen() const { return _tf2green; }
    const plat::Scale3ImagePtr& timeField() const { return _tf2; }

  private:
    std::shared_ptr<StateButton> makeButton(IAssetModel& assets, const std::string& up, const std::string& down,
                                            const std::string& event);
    plat::Scale3ImagePtr makeField(IAssetModel& assets, const std::string& texture, double width);
    // Label and value across a field's width, label above.
    plat::TextFieldPtr addTexts(const plat::Scale3Image& field, const std::string& label, const std::string& value,
                                bool boldValue);
    static void changeButtonState(StateButton& button, bool enabled);

    plat::SpritePtr _contentContainer;
    std::shared_ptr<StateButton> _pauseBtn, _retryBtn, _skipBtn;
    std::shared_ptr<HeatmeterVC> _heatmeter;
    plat::Scale3ImagePtr _tf1, _tf2, _tf2green, _tf3, _tf4;
    plat::TextFieldPtr _levelNumberText, _timerText, _scoreText, _skipTf;
    double _menuScale = 1;
    // The level is decided: the 3-s enabling of retry must not bring it back.
    bool _buttonsOffForGood = false;
};

}  // namespace qm
