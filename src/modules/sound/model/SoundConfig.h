#pragma once

namespace qm {

class SoundConfig {
  public:
    // Fades of simple music sounds, ms.
    static constexpr int DEFAULT_FADE_IN = 2000;
    static constexpr int DEFAULT_FADE_OUT = 2000;
};

}  // namespace qm
