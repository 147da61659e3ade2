#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

class DataEvent : public plat::Event {
  public:
    static inline const std::string PARSE_WORLD_DATA = "DataEvent_ParseWorldData";
    static inline const std::string EXPORT_LEVEL_DATA = "DataEvent_ExportLevelData";

    explicit DataEvent(std::string type) : plat::Event(std::move(type)) {}
};

}  // namespace qm
