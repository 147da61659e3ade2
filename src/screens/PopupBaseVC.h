#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Texture.h"
#include "screens/ScreenBase.h"

namespace plat {
class Image;
class Scale3Image;
class Scale9Image;
class Sprite;
class TextField;
}  // namespace plat

namespace qm {

class IAssetModel;
class StateButton;

// Base view of every popup: a stretched panel, a badge with the player's coin balance and a
// close button, and an elastic entry when the popup comes up. The constructor of a popup only
// keeps its record (and may set _bgWidth); its mediator builds the frame and the content while
// the popup is being added, before the screen manager measures it.
class PopupBaseVC : public ScreenBase {
  public:
    static inline const std::string CLOSE = "PopupBase_Close";
    static inline const std::string WHEEL_CLOSED = "Wheel_Closed";

    PopupBaseVC();
    ~PopupBaseVC() override;

    // Plays the entry (from alpha 0 and a quarter of the design height down to its place).
    void didEnterScene() override;
    // Takes the popup off the display, without releasing it.
    void didExitScene() override;
    bool isAssetsReady() override;
    void loadAssets() override;

    // Builds the panel, the coin badge and the close button. A missing asset model or texture
    // leaves an empty stand-in of the same role (with a debug line).
    virtual void initBaseContent(IAssetModel* assetModel, unsigned coins);
    // Shows a new balance and refits the badge around it.
    void updateCoin(unsigned coinAmount);

    std::shared_ptr<StateButton> closeButton() const { return _closeButton; }
    std::shared_ptr<plat::Sprite> coinBadge() const { return _userCoinBg; }
    std::shared_ptr<plat::Scale9Image> panel() const { return _bg; }
    std::shared_ptr<plat::TextField> coinText() const { return _userCoinsText; }
    std::shared_ptr<plat::Sprite> mainContainer() const { return _mainContainer; }

  protected:
    // Raises CLOSE on the popup.
    virtual void onCloseButtonClick(plat::Event* event = nullptr);
    // The texture of that name, or an empty stand-in.
    plat::TexturePtr texture(const std::string& name) const;

    std::function<plat::TexturePtr(const std::string&)> _getTexture;
    std::function<std::vector<plat::TexturePtr>(const std::string&)> _getTextures;
    IAssetModel* _assetModel = nullptr;
    std::shared_ptr<plat::Sprite> _mainContainer;
    std::shared_ptr<plat::Scale9Image> _bg;
    unsigned _bgWidth = 400;
    plat::TexturePtr _bgBaseTexture;
    plat::Rectangle _scale9texture{110, 100, 8, 5};
    // The badge: its three-slice background with the coin and the balance on it.
    std::shared_ptr<plat::Sprite> _userCoinBg;
    std::shared_ptr<plat::Scale3Image> _userCoinBgImage;
    plat::TexturePtr _headerBaseTexture;
    double _scale3first = 0;
    double _scale3second = 2;
    std::shared_ptr<plat::Image> _userCoinIcon;
    std::shared_ptr<plat::TextField> _userCoinsText;
    std::shared_ptr<StateButton> _closeButton;

  private:
    void onCloseTriggered(plat::Event& e);
    void fitCoinBadge();
};

}  // namespace qm
