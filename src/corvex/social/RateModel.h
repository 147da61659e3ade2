#pragma once

namespace qm {

// Asks the player to rate the game in the application store. No rate prompt is wired into this
// build yet: until the library's start creates the prompt every call does nothing.
class RateModel {
  public:
    void init();
    void AppLaunch();
    void showRatingDialog();
    void incrementEventCounter();

    bool hasPrompt() const { return _created; }

  private:
    bool _created = false;
};

}  // namespace qm
