#pragma once

// The map editor's printed path: one line of the level file's "levelSelectPipes" items, each
// followed by a comma. These helpers read it back through the level file's reader.

#include <memory>
#include <string>
#include <vector>

#include "modules/level/controller/commands/ParseWorldDataCMD.h"
#include "platform/core/Log.h"
#include "support/MapPathSupport.h"

namespace qmtest {

// The printed line among the captured debug lines, or "".
inline std::string printedItems(const plat::Log::Capture& log) {
    std::string found;
    for (const std::string& line : log.lines())
        if (line.rfind("{\"type\":", 0) == 0) found = line;
    return found;
}

// The line pasted between the brackets of "levelSelectPipes" without its last comma, read as a
// level file; null (with the reason in `error`) when the reader refuses it.
inline std::shared_ptr<qm::WorldModelDataVO> readPrintedPath(const std::string& line, std::string& error) {
    const std::string items = line.empty() ? line : line.substr(0, line.size() - 1);
    return qm::ParseWorldDataCMD::parse(R"({"version":1,"worlds":[],"levelSelectPipes":[)" + items + "]}", error);
}

// Every field an entry prints, in the printed order but for the id.
inline std::vector<long long> printedFields(const qm::LevelSelectTileDataVO& e) {
    return {e.type,   e.rowIndex,   e.columnIndex, e.rotationMultiplier, e.index1,
            e.index2, e.direction1, e.direction2,  e.levelId,            e.worldId,
            e.totalStarInput};
}

// A path of every kind the editor places: start 0, straight 1, a double bend at 2 and 5, a level
// node 3, a gate 4 and a finish 6.
inline std::vector<PathEntry> everyKindOfPath() {
    return {{4, 0, 0, 0, 3},
            {2, 1, 0, 1, 3, 1},
            {7, 2, 0, 2, 3, 3, 0, 0, 0, 5, 1},
            {10, 2, 1, 3, 0, 0, 1, 14},
            {11, 3, 1, 4, 3, 0, 2, 0, 45},
            {5, 2, 2, 6, 1, 2}};
}

}  // namespace qmtest
