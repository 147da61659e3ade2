#pragma once

#include <functional>
#include <memory>
#include <string>

namespace qm {

class ScreenBase;

namespace slide {

// The motion the four slides share, along one axis ("x" or "y"): the entering screen starts at
// `toStart` and moves to 0, the leaving screen moves to `fromEnd`, both over `time`.
void run(const std::shared_ptr<ScreenBase>& from, const std::shared_ptr<ScreenBase>& to, double time,
         const std::string& axis, double toStart, double fromEnd, const std::function<void()>& onComplete);

// The viewport the screen manager fitted, in native pixels.
double viewportWidth();
double viewportHeight();

}  // namespace slide

}  // namespace qm
