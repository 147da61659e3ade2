#pragma once

#include <functional>
#include <memory>

#include "platform/app/NativeOverlay.h"
#include "platform/core/Trackable.h"

namespace plat {
class Application;
class Event;
}  // namespace plat

namespace qm {

class Game;
class GameContext;
struct FacebookProfile;

// The document class: works out the design size from the screen, shows the two start-up
// pictures on the native layer, starts the display list with the root Game, keeps the device
// awake, turns activation and deactivation into muting and a level pause, and turns the
// outside-services library's notices into events of the game's bus.
class QuillmereMainFull : public plat::Trackable {
  public:
    // The start-up pictures, on the native layer until the main menu removes and frees them.
    static inline plat::NativeBitmapPtr STAGE;
    static inline plat::NativeBitmapPtr QUAD;

    // `beforeStartup` runs on the new context just before it starts (tests and tools put
    // stand-in modules in there).
    explicit QuillmereMainFull(plat::Application& app,
                               const std::function<void(GameContext&)>& beforeStartup = {});
    ~QuillmereMainFull() override;
    QuillmereMainFull(const QuillmereMainFull&) = delete;
    QuillmereMainFull& operator=(const QuillmereMainFull&) = delete;

    // The rewarded-video callback: 5 coins and a "Congrats!" alert.
    static void videoWatched();
    // The social profile callback: renames the player and fetches the profile picture.
    static void facebookProfileFetched(const FacebookProfile& profile);

    void applicationActivateHandler(plat::Event& e);
    void applicationDeactivateHandler(plat::Event& e);
    // Any way out (a closed window, SIGTERM or SIGINT, Yes on the exit question): a level decided
    // on screen keeps its result, and the rest of the state is saved with it.
    void applicationExitHandler(plat::Event& e);
    // The empty hook the activation calls first.
    void applySilentSwitch() {}

    const std::shared_ptr<Game>& game() const { return _game; }

  private:
    static void addCoin(int amount);

    void apiInitialised(plat::Event& e);
    void userCanceledSignIn(plat::Event& e);
    void userSignedIn(plat::Event& e);
    void onScoreSubmitted(plat::Event& e);
    void onScoreSubmitFailed(plat::Event& e);

    plat::Application& _app;
    std::shared_ptr<Game> _game;
};

}  // namespace qm
