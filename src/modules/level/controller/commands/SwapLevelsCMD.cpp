#include "modules/level/controller/commands/SwapLevelsCMD.h"

#include <any>
#include <cmath>
#include <optional>
#include <string>

#include "modules/level/model/WorldModel.h"
#include "platform/core/Log.h"

namespace qm {

void SwapLevelsCMD::execute() {
    const WorldEvent& e = event();
    std::optional<long long> second = levelNumberOf(e.param());
    if (!second) {
        plat::Log::line("LevelEvent_SwapLevels without a second level number was ignored");
        return;
    }
    inject<WorldModel>().swapLevels(e.worldId(), e.levelId(), *second);
}

std::optional<long long> SwapLevelsCMD::levelNumberOf(const std::any& param) {
    if (const auto* v = std::any_cast<int>(&param)) return *v;
    if (const auto* v = std::any_cast<unsigned>(&param)) return *v;
    if (const auto* v = std::any_cast<long>(&param)) return *v;
    if (const auto* v = std::any_cast<long long>(&param)) return *v;
    if (const auto* v = std::any_cast<unsigned long>(&param)) return static_cast<long long>(*v);
    if (const auto* v = std::any_cast<double>(&param)) {
        // Only whole numbers well inside the range convert; anything else (NaN, huge) is no number.
        if (!(std::fabs(*v) < 9.0e15) || *v != std::trunc(*v)) return std::nullopt;
        return static_cast<long long>(*v);
    }
    if (const auto* v = std::any_cast<std::string>(&param)) {
        try {
            std::size_t used = 0;
            long long n = std::stoll(*v, &used);
            if (used == v->size()) return n;
        } catch (...) {
        }
    }
    return std::nullopt;
}

}  // namespace qm
