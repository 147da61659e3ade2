#pragma once

#include <functional>
#include <string_view>

#include "platform/core/Trackable.h"
#include "platform/tween/Tweenable.h"

namespace qm {

// One fade factor of a channel (0..1), driven by the tween engine's "volume" plug-in. The sound
// manager multiplies the factors of an item into its level, so mute and group ratios hold
// against running fades.
class FadeGain : public plat::Tweenable, public plat::Trackable {
  public:
    double value = 1;
    std::function<void()> onChange;

    bool getTweenValue(std::string_view property, double& out) const override {
        if (property != "volume") return false;
        out = value;
        return true;
    }
    bool setTweenValue(std::string_view property, double v) override {
        if (property != "volume") return false;
        value = v;
        if (onChange) onChange();
        return true;
    }
};

}  // namespace qm
