#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Maps the player's data: the user model and the coin, sign-in, leaderboard, difficulty and
// profile picture commands.
class BootstrapUser : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
