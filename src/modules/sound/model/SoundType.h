#pragma once

namespace qm {

class SoundType {
  public:
    // Loaded when the sound table is built.
    static constexpr unsigned CORE = 0;
};

}  // namespace qm
