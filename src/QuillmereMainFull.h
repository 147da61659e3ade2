#pragma once

#include <functional>
#include <memory>

#include "platform/core/Trackable.h"
#include "platform/geom/Geometry.h"

namespace plat {
class DisplayObject;
class Event;
class Stage;
}  // namespace plat

namespace qm {

class Game;
class GameContext;
struct FacebookProfile;

// The document class: works out the design size from the screen, starts the display list with
// the root Game, turns activation and deactivation into muting and a level pause, and turns the
// outside-services library's notices into events of the game's bus.
class QuillmereMainFull : public plat::Trackable {
  public:
    // The screen's full size in pixels. `beforeStartup` runs on the new context just before it
    // starts (tests and tools put stand-in modules in there).
    QuillmereMainFull(int fullScreenWidth, int fullScreenHeight,
                      const std::function<void(GameContext&)>& beforeStartup = {});
    ~QuillmereMainFull() override;
    QuillmereMainFull(const QuillmereMainFull&) = delete;
    QuillmereMainFull& operator=(const QuillmereMainFull&) = delete;

    // The rewarded-video callback: 5 coins and a "Congrats!" alert.
    static void videoWatched();
    // The social profile callback: renames the player and fetches the profile picture.
    static void facebookProfileFetched(const FacebookProfile& profile);

    void applicationActivateHandler();
    void applicationDeactivateHandler();
    // The empty hook the activation calls first.
    void applySilentSwitch() {}

    // Mutes or unmutes all sound (the sound manager installs it).
    static inline std::function<void(bool)> setMute;

    const std::shared_ptr<plat::Stage>& stage() const { return _stage; }
    const std::shared_ptr<Game>& game() const { return _game; }
    // The display list's viewport in screen pixels.
    const plat::Rectangle& viewport() const { return _viewport; }

  private:
    static void addCoin(int amount);

    void apiInitialised(plat::Event& e);
    void userCanceledSignIn(plat::Event& e);
    void userSignedIn(plat::Event& e);
    void onScoreSubmitted(plat::Event& e);

    std::shared_ptr<plat::Stage> _stage;
    std::shared_ptr<Game> _game;
    plat::Rectangle _viewport;
};

}  // namespace qm
