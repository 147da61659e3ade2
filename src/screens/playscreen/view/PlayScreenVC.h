#pragma once

#include <memory>
#include <optional>
#include <string>

#include "modules/level/model/vo/TileDataVO.h"
#include "modules/powerup/model/PowerUpDataVO.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "screens/playscreen/view/BoardBaseScreen.h"

namespace qm {

class ISubMenu;
class PlayScreenSubMenu;
class PlayScreenTopMenu;

// The screen of one level: the board, the top menu with its heat meter, the power-up and tank
// menu (under the board, or left of it on screens too short for that), and the screen's own
// effects: the GO drop, the fish's moods, the success and fail sequences, the freeze overlay,
// the Time and Cross power-ups' effects and the power-up buttons' recurring highlight.
class PlayScreenVC : public BoardBaseScreen {
  public:
    static inline const std::string LOAD_LEVEL = "PlayScreen_loadLevel";
    static inline const std::string POWERUP_CLICKED = "PlayScreen_powerupClicked";
    static inline const std::string WAVE_FINISHED = "PlayScreen_waveFinished";
    static inline const std::string FISH_SAVED_ANIM_ENDED = "PlayScreen_fishSaved";
    static inline const std::string FISH_DEAD_ANIM_ENDED = "PlayScreen_fishDead";
    static inline const std::string STAR_LOSE = "PlayScreen_starLose";
    // Below this board scale the menu goes left of the board.
    static constexpr double MIN_BOTTOM_LAYOUT_SCALE = 0.75;

    PlayScreenVC();
    ~PlayScreenVC() override;

    void addContent(IAssetModel& assetModel) override;
    void didEnterScene() override;
    void dispose() override;

    void playFishAnim(const std::string& type, double stayTime = 1);
    void gameFinishAnims(bool isSaved, bool isPerfect);
    void wheelDismissed();
    void setTime(int timerCount);
    void setScore(int score);
    void updateHeatMeter(int perc, bool force = false);
    void updateHeatMeterStarPos(int first, int second, int third);
    void updatePowerUps(const std::vector<std::shared_ptr<PowerUpDataVO>>& powers);
    void updateUserCoins(int userCoin, int skipAmount);
    void activateFreeze();
    void deactivateFreeze();
    void timeAnim();
    void powerUpColorEffect(int powerUpType, double time = 2);
    // The cell under a screen point: row and column -1 (and a blank) off the board.
    std::shared_ptr<TileDataVO> getSelectedTileData(plat::Point globalPos) const;
    void changePipeOnTile(int rowIndex, int columnIndex, int type, int direction);

    const std::shared_ptr<PlayScreenTopMenu>& topHud() const { return _topHud; }
    void setTopHud(std::shared_ptr<PlayScreenTopMenu> hud) { _topHud = std::move(hud); }
    const std::shared_ptr<ISubMenu>& bottomHud() const { return _bottomHud; }
    void setBottomHud(std::shared_ptr<ISubMenu> hud) { _bottomHud = std::move(hud); }
    bool isWheelWaiting() const { return _isWheelWaiting; }
    void setIsWheelWaiting(bool waiting) { _isWheelWaiting = waiting; }

    // Layout and state, for tests.
    bool isLeftLayout() const { return _isLeftLayout; }
    double boardScale() const { return _boardScale; }
    double topHudHeight() const { return _topHudHeight; }
    double bottomHudHeight() const { return _bottomHudHeight; }
    bool isFinishShown() const { return _isEnteredToFinishAnim; }
    bool isWavePlaying() const { return _wavePlaying; }
    const plat::MovieClipPtr& wave() const { return _wave; }
    const plat::SpritePtr& bubbleLayer() const { return _bubbleLayer; }
    const std::string& currentMood() const { return _mood; }
    PlayScreenSubMenu* subMenu() const;
    // The GO word of the entry, while it exists.
    plat::ImagePtr goImage() const { return _go.lock(); }

  private:
    void addWave();
    void layoutLeft(double screenH);
    void layoutBottom(double screenH);
    plat::ImagePtr addImage(const std::string& texture);
    void scheduleHighlight();
    void runFinishSequence();
    void finishTextFell();
    void lastStep();
    void playWave();
    void waveStep();
    void addTimeBand(double centreShare, double delay);
    // The board's ice and the TIME field's frost together.
    void fadeIce(double alpha, double seconds);

    std::shared_ptr<PlayScreenTopMenu> _topHud;
    std::shared_ptr<ISubMenu> _bottomHud;
    plat::ImagePtr _topBg, _bottomBg, _leftBg, _leftFiller, _rightFiller, _topFiller, _bottomFiller;
    double _topHudHeight = 0, _bottomHudHeight = 0;
    double _boardScale = 1;
    bool _isLeftLayout = false;

    plat::MovieClipPtr _wave;
    plat::QuadPtr _waveQuad;
    bool _wavePlaying = false;
    plat::SpritePtr _bubbleLayer;
    plat::TexturePtr _bubbleTexture;

    plat::ImagePtr _notificationText;
    std::weak_ptr<plat::Image> _go;
    bool _isWheelWaiting = false;
    bool _isEnteredToFinishAnim = false;
    bool _isFinishDue = false;
    bool _isSaved = false;
    bool _isPerfect = false;

    IAssetModel* _assetModel = nullptr;
    std::optional<plat::Point> _crossDefPos;
    std::string _mood;
    plat::CallId _moodReturn = 0;
    plat::CallId _highlightCall = 0;
};

}  // namespace qm
