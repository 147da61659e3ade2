#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/ButtonBase.h"
#include "modules/powerup/model/PowerUpDataVO.h"

namespace plat {
class Image;
class TextField;
}  // namespace plat

namespace qm {

// One power-up slot: the node with the power-up's icon in the middle, the plus badge low on the
// right and the count on it. The active node lights up while the slot is pressed and during a
// colour highlight of its power-up.
class PowerUpButton : public ButtonBase {
  public:
    PowerUpButton(plat::TexturePtr nodeTexture, plat::TexturePtr iconTexture,
                  std::shared_ptr<PowerUpDataVO> powerData, plat::TexturePtr plusTexture,
                  plat::TexturePtr activeNodeTexture);
    ~PowerUpButton() override;

    // The record the slot stands for; "triggered" handlers read its type.
    std::shared_ptr<PowerUpDataVO> mPowerData;

    // The count shown on the slot.
    const std::string& text() const;
    // The field that shows the count.
    const std::shared_ptr<plat::TextField>& countText() const { return _count; }
    void setText(std::string count);
    const std::string& fontName() const;
    void setFontName(std::string name);
    double fontSize() const;
    void setFontSize(double size);
    std::uint32_t fontColor() const;
    void setFontColor(std::uint32_t rgb);

    void updateIcon(plat::TexturePtr iconTexture);
    void updatePowerData(std::shared_ptr<PowerUpDataVO> powerData);
    // Highlights the slot for `time` seconds when it holds the power-up `powerUpType`: the active
    // node pulses and the icon glows. Other slots stay as they are.
    void playColorAnim(int powerUpType, double time);
    bool isHighlighted() const { return _highlighted; }

    const std::shared_ptr<plat::Image>& icon() const { return _icon; }
    const std::shared_ptr<plat::Image>& activeNode() const { return _activeNode; }

  protected:
    void showPressed(bool pressed) override;

  private:
    void placeIcon();
    void endHighlight();

    std::shared_ptr<plat::Image> _node, _activeNode, _icon, _plus;
    std::shared_ptr<plat::TextField> _count;
    bool _highlighted = false;
};

}  // namespace qm
