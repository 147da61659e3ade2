#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

// Coin changes on the bus; the only way the balance changes.
class CoinEvent : public plat::Event {
  public:
    static inline const std::string ADD = "CoinEvent_Add";
    static inline const std::string REMOVE = "CoinEvent_Remove";
    static inline const std::string UPDATE_UI = "CoinEvent_UpdateUI";
    static inline const std::string ADD_COIN_TO_SCORE_MODEL = "CoinEvent_addCoinToScoreModel";

    explicit CoinEvent(std::string type, unsigned amount = 0, bool bubbles = false, bool cancelable = false)
        : plat::Event(std::move(type), bubbles, cancelable), amount(amount) {}

    unsigned amount;
};

}  // namespace qm
