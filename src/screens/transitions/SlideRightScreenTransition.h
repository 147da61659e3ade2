#pragma once

#include <functional>
#include <memory>

namespace qm {

class ScreenBase;

// Transition: both move right: the entering screen from minus its own width to 0, the leaving screen to the
// viewport's width, both over the whole time.
class SlideRightScreenTransition {
  public:
    SlideRightScreenTransition(std::shared_ptr<ScreenBase> fromScreen, std::shared_ptr<ScreenBase> toScreen,
                               double time, std::function<void()> onComplete);

  private:
    std::shared_ptr<ScreenBase> _from;
    std::shared_ptr<ScreenBase> _to;
    double _time;
    std::function<void()> _onComplete;
};

}  // namespace qm
