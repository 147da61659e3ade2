#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Texture.h"

namespace plat {
class Sprite;
class TextField;
}  // namespace plat

namespace qm {

class StateButton;

// The layout the three dialogs share, in the popup's main container (origin at the panel's
// top-left corner): a header, a message under it and a row of buttons under that.
namespace dialog {

inline constexpr std::uint32_t GREEN = 0x38B45B;
inline constexpr std::uint32_t RED = 0xE83E3D;
inline constexpr std::uint32_t WHITE = 0xFFFFFF;

// 320 x 60 at y 40, size 40, shrinking its font to fit.
std::shared_ptr<plat::TextField> addHeader(plat::Sprite& container, double panelWidth,
                                           const std::string& text);
// `boxWidth` wide, 36 high and growing downwards with its wrapped text, size 26, 20 under `above`.
std::shared_ptr<plat::TextField> addMessage(plat::Sprite& container, double panelWidth, double boxWidth,
                                            const std::string& text, const plat::TextField& above);
// A "button_bg_1" button at scale 0.7 with its caption (size 45, margin 10), its top 20 under
// `aboveBottom`, at x = (panel width - button width) * share.
std::shared_ptr<StateButton> addButton(plat::Sprite& container, double panelWidth, plat::TexturePtr texture,
                                       const std::string& caption, std::uint32_t color, double share,
                                       double aboveBottom);

double bottomOf(const plat::TextField& field);

}  // namespace dialog

}  // namespace qm
