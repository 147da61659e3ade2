#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"

namespace plat {
class Image;
class TextField;
class TouchEvent;
}  // namespace plat

namespace qm {

// A push button drawn from a texture with an optional caption over it. A tap (a touch that
// began on it and ended over it) raises "triggered" while the button is enabled; the down
// texture, when given, shows while it is pressed.
class StateButton : public plat::Sprite {
public:
    static inline const std::string TRIGGERED = "triggered";

    // The third and fifth textures and the flag are kept but not drawn.
    explicit StateButton(plat::TexturePtr upTexture, std::string caption = "", plat::TexturePtr thirdTexture = nullptr,
                         plat::TexturePtr downTexture = nullptr, plat::TexturePtr fifthTexture = nullptr,
                         bool flag = false);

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
    bool enabled() const { return _enabled; }
    void setEnabled(bool on);
    // The caption's inner margin in pixels; lays the caption out again.
    void setMargin(double pixels);

    // Raises "triggered" as a tap would (tests, keyboard shortcuts); nothing while disabled.
    void trigger();

private:
    void onTouch(plat::TouchEvent& e);
    void showPressed(bool pressed);
    void layoutCaption();

    plat::TexturePtr _up, _down, _third, _fifth;
    bool _flag;
    std::shared_ptr<plat::Image> _skin;
    std::shared_ptr<plat::TextField> _caption;
    std::uint32_t _tint = 0xffffff;
    bool _enabled = true;
    double _margin = 0;
};

}  // namespace qm
