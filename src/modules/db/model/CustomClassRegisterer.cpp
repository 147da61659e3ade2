#include "modules/db/model/CustomClassRegisterer.h"

#include <string>
#include <vector>

#include "modules/db/model/SavedRecords.h"

namespace qm {

namespace {

template <class Table>
void add(plat::AmfClassRegistry& registry) {
    const auto& names = saved::memberNames<Table>;
    registry.add(std::string(Table::alias), std::vector<std::string>(names.begin(), names.end()));
}

}  // namespace

void CustomClassRegisterer::registerAll(plat::AmfClassRegistry& registry) {
    for (const char* runtimeType :
         {"Dictionary", "EventDispatcher", "Vector", "Point", "String", "Class", "Number", "Boolean"})
        registry.add(runtimeType);
    add<saved::Level>(registry);
    add<saved::Tile>(registry);
    add<saved::World>(registry);
    add<saved::WorldModel>(registry);
    add<saved::GameState>(registry);
    add<saved::PowerUp>(registry);
    add<saved::PowerUpModel>(registry);
    add<saved::Path>(registry);
    add<saved::PathTile>(registry);
    add<saved::User>(registry);
    add<saved::Stat>(registry);
    add<saved::Sound>(registry);
}

}  // namespace qm
