#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/tween/Ease.h"

namespace qm {

class ScreenBase;
using ScreenBasePtr = std::shared_ptr<ScreenBase>;

// Turns a transition type into one of the seven transitions and runs it. Every transition
// calls the leaving screen's didExitScene first, then the entering screen's didEnterScene,
// then the completion.
class ScreenTransition {
  public:
    static inline const std::string FADE = "ScreenTransition_Fade";
    static inline const std::string CROSS_FADE = "ScreenTransition_CrosFade";
    static inline const std::string SLIDE_RIGHT = "ScreenTransition_SlideRight";
    static inline const std::string SLIDE_LEFT = "ScreenTransition_SlideLeft";
    static inline const std::string SLIDE_UP = "ScreenTransition_SlideUp";
    static inline const std::string SLIDE_DOWN = "ScreenTransition_SlideDown";
    static inline const std::string INSTANT = "ScreenTransition_Instant";

    // An empty type means instant. The easing is kept but the transitions tween with the
    // engine's default ease-out.
    explicit ScreenTransition(double time, std::function<void()> callback = {},
                              std::string transitionType = "", plat::EaseFn easing = {});

    // `fromScreen` is null for the first screen and for popups. An unknown type runs the
    // instant transition (with a debug line) rather than one that never completes.
    void start(const ScreenBasePtr& fromScreen, const ScreenBasePtr& toScreen);

    double time() const { return _time; }
    const std::string& type() const { return _type; }
    static bool isKnownType(const std::string& type);

  private:
    double _time;
    std::string _type;
    plat::EaseFn _easing;
    std::function<void()> _callback;
};

}  // namespace qm
