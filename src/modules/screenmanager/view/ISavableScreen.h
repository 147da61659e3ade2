#pragma once

namespace qm {

// Marks a screen whose name is remembered as the one open before the game closed.
class ISavableScreen {
  public:
    virtual ~ISavableScreen() = default;
};

}  // namespace qm
