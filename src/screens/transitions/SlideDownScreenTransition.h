#pragma once

#include <functional>
#include <memory>

namespace qm {

class ScreenBase;

// Transition: both move down: the entering screen from minus its own height to 0, the leaving screen to the
// viewport's height, both over the whole time.
class SlideDownScreenTransition {
  public:
    SlideDownScreenTransition(std::shared_ptr<ScreenBase> fromScreen, std::shared_ptr<ScreenBase> toScreen,
                              double time, std::function<void()> onComplete);

  private:
    std::shared_ptr<ScreenBase> _from;
    std::shared_ptr<ScreenBase> _to;
    double _time;
    std::function<void()> _onComplete;
};

}  // namespace qm
