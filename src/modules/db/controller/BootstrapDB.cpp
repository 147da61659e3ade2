#include "modules/db/controller/BootstrapDB.h"

#include "modules/db/controller/commands/LoadGameCMD.h"
#include "modules/db/controller/commands/SaveGameCMD.h"
#include "modules/db/controller/events/DbEvent.h"
#include "platform/framework/CommandMap.h"

namespace qm {

void BootstrapDB::execute() {
    // DBConnectorModel is a singleton of the injector, created (and the file opened) at its
    // first injection: the first load.
    plat::CommandMap& map = context().commandMap();
    map.mapEvent<LoadGameCMD>(DbEvent::LOAD_GAME);
    map.mapEvent<SaveGameCMD>(DbEvent::SAVE_GAME);
}

}  // namespace qm
