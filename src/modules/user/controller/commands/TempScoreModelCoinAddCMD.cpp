#include "modules/user/controller/commands/TempScoreModelCoinAddCMD.h"

#include <algorithm>
#include <limits>

#include "modules/level/model/ScoreModel.h"

namespace qm {

void TempScoreModelCoinAddCMD::execute() {
    ScoreModel& score = inject<ScoreModel>();
    const std::int64_t total = static_cast<std::int64_t>(score.coinRewardCount()) + event().amount();
    score.setCoinRewardCount(
        static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max())));
}

}  // namespace qm
