#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

namespace qm {

class GameContext;

// The root of the display list. It holds the application context, which starts as soon as the
// root enters the stage.
class Game : public plat::Sprite {
  public:
    Game();
    ~Game() override;

    GameContext& context() { return *_context; }

  private:
    void onAddedToStage(plat::Event& e);

    std::unique_ptr<GameContext> _context;
};

}  // namespace qm
