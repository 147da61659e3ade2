#pragma once

#include <string_view>

namespace plat {

// Something whose numeric properties a tween can drive by name ("x", "alpha", "volume"...).
class Tweenable {
  public:
    virtual ~Tweenable() = default;
    // False when the property is unknown.
    virtual bool getTweenValue(std::string_view property, double& out) const = 0;
    virtual bool setTweenValue(std::string_view property, double value) = 0;
};

}  // namespace plat
