#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace plat::ease {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kBack = 1.70158;

double elasticOutAP(double t, double a, double p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (a < 1) a = 1;
    double s = p / kTwoPi * std::asin(1 / a);
    return a * std::pow(2, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}
double elasticInAP(double t, double a, double p) {
    return 1 - elasticOutAP(1 - t, a, p);
}
}  // namespace

double linear(double t) {
    return t;
}
double quadIn(double t) {
    return t * t;
}
double quadOut(double t) {
    return -t * (t - 2);
}
double quadInOut(double t) {
    return t < 0.5 ? 2 * t * t : -2 * t * t + 4 * t - 1;
}
double expoIn(double t) {
    return t <= 0 ? 0 : std::pow(2, 10 * (t - 1));
}
double expoOut(double t) {
    return t >= 1 ? 1 : 1 - std::pow(2, -10 * t);
}
double expoInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5 ? 0.5 * std::pow(2, 20 * t - 10) : 1 - 0.5 * std::pow(2, -20 * t + 10);
}
double elasticIn(double t) {
    return elasticInAP(t, 1, 0.3);
}
double elasticOut(double t) {
    return elasticOutAP(t, 1, 0.3);
}
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
double backIn(double t) {
    return t * t * ((kBack + 1) * t - kBack);
}
double backOut(double t) {
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}
double backInOut(double t) {
    constexpr double s = kBack * 1.525;
    t *= 2;
    if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5 * (t * t * ((s + 1) * t + s) + 2);
}
EaseFn elasticOutWith(double a, double p) {
    return [a, p](double t) { return elasticOutAP(t, a, p); };
}
EaseFn elasticInWith(double a, double p) {
    return [a, p](double t) { return elasticInAP(t, a, p); };
}

}  // namespace plat::ease
