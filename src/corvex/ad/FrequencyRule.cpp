#include "corvex/ad/FrequencyRule.h"

#include "corvex/core/CorvexConfig.h"

namespace qm {

bool FrequencyRule::passes(std::int32_t count, std::int32_t frequency, bool force) {
    if (force) return true;
    if (frequency == 0) return false;
    // Wide, so that the size of the lowest frequency is representable.
    const std::int64_t size = frequency < 0 ? -static_cast<std::int64_t>(frequency) : frequency;
    return static_cast<std::int64_t>(count) % size == 0;
}

bool FrequencyRule::takeTurn(LocationDataVO& record, bool force) {
    const std::int32_t count = record.requestCounter;
    record.requestCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
    return passes(count, record.frequency, force);
}

bool FrequencyRule::takeTurn(const std::string& location, bool force) {
    auto it = CorvexConfig::AdLocationMap.find(location);
    if (it == CorvexConfig::AdLocationMap.end()) return false;
    return takeTurn(it->second, force);
}

void FrequencyRule::count(const std::string& location) {
    takeTurn(location, true);
}

}  // namespace qm
