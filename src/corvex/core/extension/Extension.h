#pragma once

#include <functional>

#include "platform/core/Trackable.h"

namespace qm {

// What every outside-service extension shares: whether the device supports it, and how its
// results reach the model: later, on the main thread, off the clock, never inside the call that
// caused them. Results still pending when the extension goes are dropped.
class Extension : public plat::Trackable {
  public:
    ~Extension() override;
    virtual bool isSupported() const { return true; }

  protected:
    void deliver(std::function<void()> result, double delayMs = 0);
    void cancelDeliveries();
};

}  // namespace qm
