#pragma once

#include <functional>
#include <string>

#include "corvex/core/extension/Extension.h"

namespace qm {

// The rate prompt extension as its model sees it. It keeps the counts (launches, events) and
// the rule for when the prompt is due, and remembers whether the current version was rated.
class IRatePrompt : public Extension {
  public:
    struct Texts {
        std::string title, message, rateButton, laterButton, neverButton;
    };
    struct Conditions {
        int a = 0, b = 0, c = 0, d = 0;
    };
    struct Listener {
        std::function<void()> rateChosen, laterChosen, networkUnavailable;
    };

    virtual void create(const std::string& appId, const Texts& texts, const Conditions& conditions) = 0;
    virtual void setListener(Listener listener) = 0;
    virtual void setAutoPrompt(bool on) = 0;
    virtual void appLaunched() = 0;
    virtual void incrementEvents() = 0;
    virtual void resetConditions() = 0;
    virtual bool isCurrentVersionRated() const = 0;
    virtual bool areConditionsMet() const = 0;
    virtual void showPrompt(const Texts& texts) = 0;
};

}  // namespace qm
