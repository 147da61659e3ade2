#include "Game.h"

#include "GameContext.h"

namespace qm {

Game::Game() : _context(std::make_unique<GameContext>(this, true)) {}

Game::~Game() {
    // The context's mediators and models go while the root still stands.
    _context.reset();
}

}  // namespace qm
