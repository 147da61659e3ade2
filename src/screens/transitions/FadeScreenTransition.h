#pragma once

#include <functional>
#include <memory>

namespace qm {

class ScreenBase;

// Transition: the leaving screen fades out in half the time, then the entering screen fades in in the other
// half (only the second half without a leaving screen).
class FadeScreenTransition {
  public:
    FadeScreenTransition(std::shared_ptr<ScreenBase> fromScreen, std::shared_ptr<ScreenBase> toScreen,
                         double time, std::function<void()> onComplete);

  private:
    std::shared_ptr<ScreenBase> _from;
    std::shared_ptr<ScreenBase> _to;
    double _time;
    std::function<void()> _onComplete;
};

}  // namespace qm
