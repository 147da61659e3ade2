#include "Game.h"

#include "GameContext.h"
#include "screens/circletransition/view/CircleTransitionVC.h"

namespace qm {

Game::Game() : _context(std::make_unique<GameContext>(this, true)) {
    // The context listened first, so its start-up has run (and mapped the overlay's mediator)
    // by the time this handler adds the overlay.
    addEventListener(plat::DisplayObject::ADDED_TO_STAGE, this, &Game::onAddedToStage);
}

Game::~Game() {
    // The context's mediators and models go while the root still stands.
    _context.reset();
}

void Game::onAddedToStage(plat::Event&) {
    removeEventListener(plat::DisplayObject::ADDED_TO_STAGE, this, &Game::onAddedToStage);
    addChild(std::make_shared<CircleTransitionVC>());
}

}  // namespace qm
