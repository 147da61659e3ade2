#pragma once

namespace qm {

// What every pipe piece does for the water: fill through a real side of its cell, animated or
// at once.
class IPipe {
  public:
    virtual ~IPipe() = default;
    virtual void playForward(int realDirection, bool instantFill = false) = 0;
};

}  // namespace qm
