#pragma once

#include <cstdint>
#include <string>

#include "corvex/core/config/LocationDataVO.h"

namespace qm {

// How often a location's requests pass: each request takes a turn (the count rises whatever
// follows), and it passes when forced or when the count before it is a multiple of the
// frequency. A negative frequency acts as its size; frequency 0 lets no unforced request pass.
// The count wraps at the 32-bit limit instead of overflowing.
class FrequencyRule {
  public:
    static bool passes(std::int32_t count, std::int32_t frequency, bool force);
    // Takes the turn on the record.
    static bool takeTurn(LocationDataVO& record, bool force);
    // On the location's record in the ad-location map; false (and nothing counted) when the
    // location has no record.
    static bool takeTurn(const std::string& location, bool force);
    // Counts one request without asking whether it passes.
    static void count(const std::string& location);
};

}  // namespace qm
