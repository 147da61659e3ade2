#pragma once

#include <functional>
#include <memory>

namespace qm {

class ScreenBase;

// Transition: both move up: the entering screen from the viewport's height to 0, the leaving screen to minus
// its own height, both over the whole time.
class SlideUpScreenTransition {
  public:
    SlideUpScreenTransition(std::shared_ptr<ScreenBase> fromScreen, std::shared_ptr<ScreenBase> toScreen,
                            double time, std::function<void()> onComplete);

  private:
    std::shared_ptr<ScreenBase> _from;
    std::shared_ptr<ScreenBase> _to;
    double _time;
    std::function<void()> _onComplete;
};

}  // namespace qm
