#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qm {

// One ad location of the configuration file. Texts missing from the file stay unset; an unset
// publisher or type matches no network and no type. After the parse only requestCounter
// changes: each request that reaches an ad model counts one.
struct LocationDataVO {
    std::optional<std::string> location;
    std::optional<std::string> publisher;
    std::optional<std::string> adType;
    std::optional<std::string> position;
    std::int32_t frequency = 0;
    std::int32_t requestCounter = 0;
    std::int32_t timeout = 0;
};

}  // namespace qm
