#pragma once

namespace qm {

class PowerUpTypes {
  public:
    PowerUpTypes() = delete;
    static constexpr int FREEZE = 0;
    static constexpr int ADDITIONAL_TIME = 1;
    static constexpr int UNDO = 2;
    static constexpr int CROSS = 3;
};

}  // namespace qm
