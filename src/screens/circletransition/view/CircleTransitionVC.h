#pragma once

#include <array>
#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"

namespace plat {
class Image;
class Quad;
}  // namespace plat

namespace qm {

class IAssetModel;

// A full-screen overlay that opens or closes the picture through a circle growing from or
// shrinking to a point: a mask image with four rectangles framing it. The game builds neither,
// so the overlay shows nothing, takes no touches, and its tweens do nothing.
class CircleTransitionVC : public plat::Sprite {
  public:
    static constexpr double MIN_SCALE = 0.1;
    static constexpr double MAX_SCALE = 7;
    static constexpr double TWEEN_TIME = 0.5;
    // How far each rectangle reaches under the mask, so no seam shows.
    static constexpr double OVERLAP = 2;

    CircleTransitionVC();
    ~CircleTransitionVC() override;

    // The centre used where a request gives -1.
    int xPoint;
    int yPoint;

    // Builds nothing: the mask and the rectangles stay absent.
    virtual void initialize(IAssetModel& assetModel);

    // The circle grows from (x, y) until the picture is open, then the overlay hides.
    void tweenMaskOpen(int x = -1, int y = -1);
    // The overlay shows and the circle shrinks to (x, y).
    void tweenMaskClose(int x = -1, int y = -1);

    bool hasMask() const { return _mask != nullptr; }
    const std::shared_ptr<plat::Image>& mask() const { return _mask; }
    // Top, left, right, bottom.
    const std::array<std::shared_ptr<plat::Quad>, 4>& frame() const { return _frame; }

  protected:
    // Makes the mask from `maskTexture` (centred on its pivot) and the four rectangles around it.
    void buildMask(plat::TexturePtr maskTexture, std::uint32_t frameColor = 0x000000);

  private:
    void placeMask(int x, int y, double scale);
    void updateFrame();

    std::shared_ptr<plat::Image> _mask;
    std::array<std::shared_ptr<plat::Quad>, 4> _frame;
};

}  // namespace qm
