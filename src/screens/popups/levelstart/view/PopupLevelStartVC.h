#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "modules/powerup/model/PowerUpDataVO.h"
#include "platform/io/FileLoader.h"
#include "screens/PopupBaseVC.h"
#include "screens/popups/levelstart/model/PopupLevelStartDataVO.h"

namespace plat {
class DisplayObject;
class Quad;
}  // namespace plat

namespace qm {

class PowerUpButton;

// The step between the world map and a level: which level, the player with picture, total
// score and the level's stars, the four power-ups, the share strip and PLAY.
class PopupLevelStartVC : public PopupBaseVC {
  public:
    static inline const std::string PLAY = "PopupLevelStart_Play";
    // plat::ValueEvent<int> with the power-up type of the tapped button.
    static inline const std::string POWERUP_CLICKED = "PopupLevelStart_PowerupClicked";
    static inline const std::string FACEBOOK_CLICK = "PopupLevelStart_FacebookClicked";

    explicit PopupLevelStartVC(std::shared_ptr<PopupLevelStartDataVO> data);
    ~PopupLevelStartVC() override;

    const std::shared_ptr<PopupLevelStartDataVO>& data() const { return _data; }
    // Builds the content top to bottom and starts loading the profile picture.
    void addContent();
    void updatePlayButtonText(const std::string& text);
    void updatePowerUps(const std::vector<std::shared_ptr<PowerUpDataVO>>& powerUpDatas);
    void didExitScene() override;
    void dispose() override;

    const std::shared_ptr<plat::TextField>& title() const { return _title; }
    const std::shared_ptr<plat::TextField>& nameText() const { return _name; }
    const std::shared_ptr<plat::TextField>& scoreText() const { return _score; }
    const std::shared_ptr<plat::Image>& portrait() const { return _portrait; }
    const std::shared_ptr<plat::Sprite>& portraitHolder() const { return _portraitHolder; }
    // Whether star i (0 to 2) shows full.
    bool isStarFull(int i) const { return _fullStars[static_cast<std::size_t>(i)] != nullptr; }
    const std::vector<std::shared_ptr<PowerUpButton>>& powerUpButtons() const { return _powerUps; }
    const std::shared_ptr<plat::Quad>& shareArea() const { return _shareArea; }
    const std::shared_ptr<plat::TextField>& shareText() const { return _shareText; }
    const std::shared_ptr<StateButton>& playButton() const { return _play; }
    bool isLoadingPicture() const { return _request != 0; }

  private:
    double addPlayerPanel(double top);
    double addPowerUpRow(double top);
    void addShareStripAndPlay(double top);
    void loadPicture();
    void onPictureRead(plat::FileResult& result);
    void onPictureDecoded(plat::ImageResult& result);
    void cancelPicture();
    void onShareTouch(plat::Event& e);

    std::shared_ptr<PopupLevelStartDataVO> _data;
    std::shared_ptr<plat::TextField> _title, _name, _score, _shareText;
    std::shared_ptr<plat::Sprite> _portraitHolder;
    std::shared_ptr<plat::Image> _portrait;
    std::shared_ptr<plat::DisplayObject> _portraitFrame;
    std::array<std::shared_ptr<plat::Image>, 3> _fullStars;
    std::shared_ptr<plat::Sprite> _powerUpRow;
    std::vector<std::shared_ptr<PowerUpButton>> _powerUps;
    std::shared_ptr<plat::Quad> _shareArea;
    std::shared_ptr<StateButton> _play;
    plat::RequestId _request = 0;
    bool _closed = false;
};

}  // namespace qm
