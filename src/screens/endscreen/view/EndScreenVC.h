#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Texture.h"
#include "platform/text/TextField.h"
#include "screens/ScreenBase.h"
#include "screens/endscreen/model/EndGameParamVO.h"

namespace plat {
class Image;
}  // namespace plat

namespace qm {

class IAssetModel;
class IconButton;

// The result of one level: a feedback word with its sound, three stars, the fish in a mood,
// bonus lines while the score counts up from 0, a badge when the run beat the level's high
// score, the coins won, and two rows of buttons. Everything it starts ends when it is disposed.
class EndScreenVC : public ScreenBase {
  public:
    static inline const std::string NEXT_CLICKED = "EndScreen_NextClicked";
    static inline const std::string LEVEL_SELECT_CLICKED = "EndScreen_LevelSelectClicked";
    static inline const std::string RESTART_CLICKED = "EndScreen_RestartClicked";
    static inline const std::string MENU_CLICKED = "EndScreen_menuClicked";
    // plat::ValueEvent<int> with the new high score.
    static inline const std::string NEW_HIGH_SCORE = "EndScreen_newHighScore";
    static inline const std::string FACEBOOK_CLICK = "EndScreen_FacebookClick";
    static inline const std::string TWITTER_CLICK = "EndScreen_TwitterClick";

    // The tints the new-high-score burst cycles through: red, green, cyan, yellow.
    static constexpr std::array<std::uint32_t, 4> colors{0xFF0000, 0x008000, 0x00FFFF, 0xFFFF00};

    EndScreenVC();
    ~EndScreenVC() override;

    // Builds everything but the buttons from the screen parameter, starts the timed sequence
    // and raises ON_CONTENT_READY.
    void addContent(IAssetModel& assetModel);
    // Both button rows; isNextActive tells whether a next level exists.
    void addButtons(bool isNextActive);

    const std::shared_ptr<EndGameParamVO>& params() const { return _params; }
    const plat::MovieClipPtr& firstStar() const { return _stars[0]; }
    const plat::MovieClipPtr& secondStar() const { return _stars[1]; }
    const plat::MovieClipPtr& thirdStar() const { return _stars[2]; }

    // Loops a mood: its frames at 16 a second, a second's rest, again.
    void playFishAnim(const std::string& type);
    // One full turn every `time` seconds, for ever.
    void rotate(plat::DisplayObject& display, double time);

    void didEnterScene() override;
    void didExitScene() override;
    void dispose() override;

    // Below a minute the seconds (45); from a minute on m:ss (1:05).
    static std::string getTimeText(int seconds);

    // What the screen shows, for its mediator and for tests.
    int shownScore() const;
    // The score the count-up ends on: the record's stars, moves and seconds as received.
    int total() const { return _total; }
    const std::shared_ptr<plat::TextField>& feedbackWord() const { return _feedback; }
    const std::shared_ptr<plat::TextField>& timeValue() const { return _timeValue; }
    const std::shared_ptr<plat::TextField>& scoreValue() const { return _scoreValue; }
    const std::shared_ptr<plat::TextField>& highScoreValue() const { return _highScoreValue; }
    const std::shared_ptr<plat::Sprite>& badge() const { return _badge; }
    const std::shared_ptr<plat::Image>& badgeBurst() const { return _badgeBurst; }
    const std::vector<std::shared_ptr<plat::Image>>& coins() const { return _coins; }
    const plat::MovieClipPtr& fish() const { return _fish; }
    const std::string& mood() const { return _mood; }
    const std::shared_ptr<plat::DisplayObject>& decoration() const { return _decoration; }
    const std::shared_ptr<plat::Image>& rays() const { return _rays; }
    // The first row left to right, then the second.
    const std::vector<std::shared_ptr<IconButton>>& buttonRow1() const { return _row1; }
    const std::vector<std::shared_ptr<IconButton>>& buttonRow2() const { return _row2; }
    bool isCountingUp() const { return _countUpStep != 0 && plat::Clock::main().isPending(_countUpStep); }
    bool isCountUpFinished() const { return _finished; }

  private:
    plat::TexturePtr texture(const std::string& name) const;
    void playSound(const std::string& name, double volume);
    void addBackground();
    void addDecoration();
    void addFish();
    void addStars();
    void addFeedbackWord();
    void addRows();
    std::shared_ptr<plat::TextField> addRowText(double x, double y, double size, plat::HAlign align,
                                                const std::string& text);

    void onWordDropped();
    void startStarSequence();
    void playStar(int index);
    void onStarComplete(plat::Event& e);
    void addMoveBonus();
    void convertTimeToScore();
    void finishCountUp();
    void addHighScoreBadge();
    void cycleBadgeColor();
    void addCoins();
    void addDescription(const std::string& text);
    void addToScore(int points);
    // Stops what a navigation button cuts short: the word's drop, the star sequence and the
    // count-up that have not started, and the pending count-up step.
    void clearScreen();
    std::shared_ptr<IconButton> makeButton(const std::string& icon, const std::string& event, double scale);
    void layoutRow(const std::vector<std::shared_ptr<IconButton>>& row, double top);
    plat::CallId later(double ms, std::function<void()> fn);
    void cancel(plat::CallId& id);

    IAssetModel* _assets = nullptr;
    std::shared_ptr<EndGameParamVO> _params;
    int _total = 0;
    bool _firstSec = false;
    bool _finished = false;
    bool _exited = false;
    std::string _soundKey;
    std::string _mood;
    std::size_t _colorIndex = 0;
    double _frameBottom = 0;
    double _rowsTop = 0;
    double _rowHeight = 52;

    std::shared_ptr<plat::DisplayObject> _decoration;
    std::shared_ptr<plat::Image> _rays;
    std::shared_ptr<plat::Image> _frame;
    plat::MovieClipPtr _fish;
    std::array<plat::MovieClipPtr, 3> _stars;
    std::shared_ptr<plat::TextField> _feedback;
    std::shared_ptr<plat::TextField> _timeValue, _scoreValue, _highScoreValue;
    std::shared_ptr<plat::Sprite> _badge;
    std::shared_ptr<plat::Image> _badgeBurst;
    std::vector<std::shared_ptr<plat::Image>> _coins;
    std::vector<std::shared_ptr<IconButton>> _row1, _row2;

    plat::CallId _starSequenceCall = 0;
    plat::CallId _countUpStartCall = 0;
    plat::CallId _countUpStep = 0;
};

}  // namespace qm
