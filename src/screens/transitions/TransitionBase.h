#pragma once

#include <functional>
#include <memory>

namespace qm {

class ScreenBase;

// What every transition is handed: the leaving screen (null for the first screen and for
// popups), the entering one, the time in seconds and the completion. A transition starts
// in its constructor.
class TransitionBase {
  protected:
    TransitionBase(std::shared_ptr<ScreenBase> fromScreen, std::shared_ptr<ScreenBase> toScreen, double time,
                   std::function<void()> onComplete)
        : _from(std::move(fromScreen)),
          _to(std::move(toScreen)),
          _time(time),
          _onComplete(std::move(onComplete)) {}

    std::shared_ptr<ScreenBase> _from;
    std::shared_ptr<ScreenBase> _to;
    double _time;
    std::function<void()> _onComplete;
};

}  // namespace qm
