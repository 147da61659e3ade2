#include "modules/db/model/CustomClassRegisterer.h"

#include <string>
#include <vector>

#include "modules/db/model/SavedRecordLayout.h"

namespace qm {

namespace {

template <class Layout>
void add(plat::AmfClassRegistry& registry) {
    registry.add(Layout::alias, std::vector<std::string>(Layout::members.begin(), Layout::members.end()));
}

}  // namespace

void CustomClassRegisterer::registerAll(plat::AmfClassRegistry& registry) {
    for (const char* runtimeType :
         {"Dictionary", "EventDispatcher", "Vector", "Point", "String", "Class", "Number", "Boolean"})
        registry.add(runtimeType);
    add<saved::LevelDataVO>(registry);
    add<saved::TileDataVO>(registry);
    add<saved::WorldDataVO>(registry);
    add<saved::WorldModelDataVO>(registry);
    add<saved::GameStateDataVO>(registry);
    add<saved::PowerUpDataVO>(registry);
    add<saved::PowerUpModelDataVO>(registry);
    add<saved::LevelSelectDataVO>(registry);
    add<saved::LevelSelectTileDataVO>(registry);
    add<saved::UserModelData>(registry);
    add<saved::LevelStatDataVO>(registry);
    add<saved::SoundModelDataVO>(registry);
}

}  // namespace qm
