#pragma once

#include <functional>

namespace plat {

// Easing: maps progress 0..1 to eased progress (0 -> 0, 1 -> 1).
using EaseFn = std::function<double(double)>;

namespace ease {
double linear(double t);
double quadIn(double t);
double quadOut(double t);
double quadInOut(double t);
double expoIn(double t);
double expoOut(double t);
double expoInOut(double t);
double elasticIn(double t);   // amplitude 1, period 0.3
double elasticOut(double t);  // amplitude 1, period 0.3
double bounceOut(double t);
double backIn(double t);  // overshoot 1.70158
double backOut(double t);
double backInOut(double t);
// Elastic with an explicit amplitude and period.
EaseFn elasticOutWith(double amplitude, double period);
EaseFn elasticInWith(double amplitude, double period);
}  // namespace ease

}  // namespace plat
