#pragma once

#include <any>
#include <optional>
#include "modules/level/controller/events/WorldEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Swaps two levels of a world; the second level number comes in the event's param.
class SwapLevelsCMD : public plat::CommandOf<WorldEvent> {
  public:
    void execute() override;

    // The second level number from the param: any integer type, a whole real or decimal text.
    static std::optional<long long> levelNumberOf(const std::any& param);
};

}  // namespace qm
