#include "modules/db/controller/SaveGroup.h"

#include "modules/db/model/DBConnectorModel.h"
#include "platform/framework/Injector.h"

namespace qm {

SaveGroup::SaveGroup(plat::Injector& injector) {
    // Only a store that is already there: asking for one would open the file.
    if (!injector.hasInstance<DBConnectorModel>()) return;
    _db = &injector.get<DBConnectorModel>();
    _db->beginGroup();
}

SaveGroup::~SaveGroup() {
    end();
}

bool SaveGroup::end() {
    if (!_db) return true;
    DBConnectorModel* db = _db;
    _db = nullptr;
    return db->endGroup();
}

}  // namespace qm
