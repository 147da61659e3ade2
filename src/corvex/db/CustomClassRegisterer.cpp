#include "corvex/db/CustomClassRegisterer.h"

namespace qm::corvex {

void CustomClassRegisterer::registerAll(plat::AmfClassRegistry& registry) {
    for (const char* alias : {"Dictionary", "EventDispatcher", "Vector", "Point", "String", "Class", "Number",
                              "Boolean", "GameStateDataVO"})
        registry.add(alias);
}

}  // namespace qm::corvex
