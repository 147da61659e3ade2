#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Event.h"

namespace qm {

// Coin changes and the coin display refresh. Coins change only through ADD and REMOVE.
class CoinEvent : public plat::Event {
  public:
    static inline const std::string ADD = "CoinEvent_Add";
    static inline const std::string REMOVE = "CoinEvent_Remove";
    static inline const std::string UPDATE_UI = "CoinEvent_UpdateUI";
    static inline const std::string ADD_COIN_TO_SCORE_MODEL = "CoinEvent_addCoinToScoreModel";

    explicit CoinEvent(std::string type, std::uint32_t amount = 0)
        : plat::Event(std::move(type)), _amount(amount) {}

    std::uint32_t amount() const { return _amount; }

    // After a REMOVE has been handled: whether the balance held the whole amount (the balance
    // stops at 0 either way).
    bool covered() const { return _covered; }
    void setCovered(bool value) { _covered = value; }

  private:
    std::uint32_t _amount;
    bool _covered = true;
};

}  // namespace qm
