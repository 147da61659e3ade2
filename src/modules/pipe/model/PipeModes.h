#pragma once

namespace qm {

// Which mediator the pieces get when they go on the display.
class PipeModes {
  public:
    PipeModes() = delete;

    static constexpr int EDITOR = 0;
    static constexpr int GAME = 1;
};

}  // namespace qm
