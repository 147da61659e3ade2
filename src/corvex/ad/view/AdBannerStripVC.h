#pragma once

#include <functional>

#include "corvex/ad/extension/IBannerNetwork.h"
#include "platform/display/DisplayObjectContainer.h"

namespace qm {

// The banner stand-in: a grey strip across the screen saying it is a test ad.
class AdBannerStripVC : public plat::Sprite {
  public:
    static constexpr double HEIGHT = 100;
    static constexpr std::uint32_t COLOR = 0x9e9e9e;

    AdBannerStripVC(std::optional<BannerVAlign> vertical, std::function<void()> onTap);
    // Where it stands for an alignment (none: at the top).
    static double yFor(std::optional<BannerVAlign> vertical, double screenHeight);

  private:
    std::function<void()> _onTap;
};

}  // namespace qm
