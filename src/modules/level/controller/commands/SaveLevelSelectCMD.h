#pragma once

#include <string>

#include "modules/level/controller/events/WorldEvent.h"
#include "platform/framework/Command.h"
#include "screens/levelselect/model/LevelSelectDataVO.h"

namespace qm {

// Stores the world map's path edited in the map editor, each entry at its path positions, and
// prints it as the level file's "levelSelectPipes" items. A path whose numbering is not
// complete (every position from 0 to pipeCount - 1 used exactly once) would leave holes in
// the map: it is refused, the stored path stays and the designer is told why.
class SaveLevelSelectCMD : public plat::CommandOf<WorldEvent> {
  public:
    static inline const std::string NOT_SAVED_HEADER = "Path not saved";

    void execute() override;

    // Why the path cannot be stored, or empty when its numbering is complete.
    static std::string numberingProblem(const LevelSelectDataVO& path);
    // Fills sortedPipes from tempPipes (the numbering must be complete).
    static void sortPipes(LevelSelectDataVO& path);
    // One line: each position's entry as a JSON object followed by a comma.
    static std::string printPath(const LevelSelectDataVO& path);

  private:
    void refuse(const std::string& problem);
};

}  // namespace qm
