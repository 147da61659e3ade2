#include "corvex/core/extension/Extension.h"

#include "platform/core/Clock.h"

namespace qm {

Extension::~Extension() {
    cancelDeliveries();
}

void Extension::deliver(std::function<void()> result, double delayMs) {
    plat::Clock::main().callLater(delayMs, std::move(result), this, this);
}

void Extension::cancelDeliveries() {
    plat::Clock::main().cancelAll(this);
}

}  // namespace qm
