#pragma once

#include <memory>

#include "corvex/rate/extension/IRatePrompt.h"

namespace qm {

// Asks the player to rate the game in the store, through the rate prompt extension. Start-up
// creates the prompt and reports the launch; the main menu opens it at once.
class RateModel {
  public:
    static inline const std::string RATE_BUTTON = "Rate It Now";
    static inline const std::string LATER_BUTTON = "Not now";
    static inline const std::string NEVER_BUTTON = "Don't ask again";

    RateModel() = default;
    explicit RateModel(std::unique_ptr<IRatePrompt> prompt);
    void setExtension(std::unique_ptr<IRatePrompt> prompt);

    void init();
    void AppLaunch();
    void showRatingDialog();
    void incrementEventCounter();
    void resetConditions();

    static IRatePrompt::Texts texts();
    // Start-up has created the prompt.
    bool hasPrompt() const { return _created; }

  private:
    // The extension is there and supported, and init has created the prompt.
    bool ready() const;
    bool supported() const;

    std::unique_ptr<IRatePrompt> _prompt;
    bool _created = false;
};

}  // namespace qm
