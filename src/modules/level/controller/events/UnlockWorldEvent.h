#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Event.h"

namespace qm {

class UnlockWorldEvent : public plat::Event {
  public:
    static inline const std::string UNLOCK = "UnlockWorldEvent_Unlock";
    static inline const std::string UNLOCKED = "UnlockWorldEvent_Unlocked";

    UnlockWorldEvent(std::string type, std::uint32_t worldId, std::uint32_t starAmount,
                     std::uint32_t coinAmount)
        : plat::Event(std::move(type)), _worldId(worldId), _starAmount(starAmount), _coinAmount(coinAmount) {}

    std::uint32_t worldId() const { return _worldId; }
    std::uint32_t starAmount() const { return _starAmount; }
    std::uint32_t coinAmount() const { return _coinAmount; }

  private:
    std::uint32_t _worldId;
    std::uint32_t _starAmount;
    std::uint32_t _coinAmount;
};

}  // namespace qm
