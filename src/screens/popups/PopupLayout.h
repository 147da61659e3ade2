#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/MovieClip.h"
#include "platform/display/Texture.h"

namespace plat {
class DisplayObject;
class Image;
class Sprite;
class TextField;
}  // namespace plat

namespace qm {

class StateButton;

// The layout the level's popups share, in a popup's main container (origin at the panel's
// top-left corner): content stacked top to bottom, centred on the panel.
namespace popup {

// The bottom edge of an object in its parent.
double bottomOf(const plat::DisplayObject& object);
// Puts an object's left edge so that it is centred on a panel of that width.
void centreOn(plat::DisplayObject& object, double panelWidth);

// A white title in the main font, `boxWidth` x `boxHeight`, centred, shrinking to fit.
std::shared_ptr<plat::TextField> addTitle(plat::Sprite& container, double panelWidth, const std::string& text,
                                          double fontSize, double top, double boxWidth, double boxHeight);
// A caption button in the main font at scale 0.7 with a text margin of 10, centred.
std::shared_ptr<StateButton> addCaptionButton(plat::Sprite& container, double panelWidth,
                                              plat::TexturePtr texture, const std::string& caption,
                                              double fontSize, double top);

// The fish in its porthole: the frame at half size with the clip at its centre. While the clip
// is on the display (from the popup's entry to its close) it loops its idle frames, 0 to 59 in
// 2.95 s.
class PopupFish {
  public:
    PopupFish(plat::Sprite& container, plat::TexturePtr frameTexture, std::vector<plat::TexturePtr> frames,
              double fps);
    // Centred on the panel, its top at `top`.
    void place(double panelWidth, double top);

    const std::shared_ptr<plat::Image>& frame() const { return _frame; }
    const plat::MovieClipPtr& clip() const { return _clip; }

  private:
    std::shared_ptr<plat::Image> _frame;
    plat::MovieClipPtr _clip;
};

}  // namespace popup

}  // namespace qm
