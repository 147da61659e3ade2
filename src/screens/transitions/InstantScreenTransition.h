#pragma once

#include <functional>
#include <memory>

namespace qm {

class ScreenBase;

// Transition: no animation: the leaving screen leaves, the entering screen enters, and the transition
// completes, all inside the constructor.
class InstantScreenTransition {
  public:
    InstantScreenTransition(std::shared_ptr<ScreenBase> fromScreen, std::shared_ptr<ScreenBase> toScreen,
                            double time, std::function<void()> onComplete);

  private:
    std::shared_ptr<ScreenBase> _from;
    std::shared_ptr<ScreenBase> _to;
    double _time;
    std::function<void()> _onComplete;
};

}  // namespace qm
