#pragma once

namespace qm::corvex {

// The library's own game-state record; it has no fields.
struct GameStateDataVO {};

}  // namespace qm::corvex
