#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/ButtonBase.h"

namespace plat {
class Image;
class TextField;
}  // namespace plat

namespace qm {

// A push button drawn from a texture, with an optional caption centred over it. The down
// texture shows while it is pressed (the third one stands in when there is no down texture;
// without either the texture darkens); the fifth shows while it is disabled.
class StateButton : public ButtonBase {
  public:
    explicit StateButton(plat::TexturePtr upTexture, std::string caption = "",
                         plat::TexturePtr thirdTexture = nullptr, plat::TexturePtr downTexture = nullptr,
                         plat::TexturePtr fifthTexture = nullptr, bool flag = false);

    const std::string& text() const;
    void setText(std::string caption);
    const std::string& fontName() const;
    void setFontName(std::string name);
    double fontSize() const;
    void setFontSize(double size);
    std::uint32_t fontColor() const;
    void setFontColor(std::uint32_t rgb);
    std::uint32_t textureTint() const { return _tint; }
    void setTextureTint(std::uint32_t rgb);
    // The caption's inner margin in pixels; lays the caption out again.
    void setMargin(double pixels);
    double margin() const { return _margin; }
    // Kept as given; it changes nothing drawn.
    bool flag() const { return _flag; }

    // The texture shown now (tests, layout).
    const plat::TexturePtr& shownTexture() const;
    const std::shared_ptr<plat::TextField>& caption() const { return _caption; }

  protected:
    void showPressed(bool pressed) override;
    void showEnabled(bool enabled) override;

  private:
    void refreshSkin();
    void layoutCaption();

    plat::TexturePtr _up, _third, _down, _fifth;
    bool _flag;
    std::shared_ptr<plat::Image> _skin;
    std::shared_ptr<plat::TextField> _caption;
    std::uint32_t _tint = 0xffffff;
    double _margin = 0;
};

}  // namespace qm
