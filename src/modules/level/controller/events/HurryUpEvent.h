#pragma once

#include <memory>
#include <string>

#include "modules/level/model/vo/HurryUpEventDataVO.h"
#include "platform/core/Event.h"

namespace qm {

class HurryUpEvent : public plat::Event {
  public:
    static inline const std::string START = "HurryupEvent_Start";
    static inline const std::string STOP = "HurryupEvent_Stop";

    explicit HurryUpEvent(std::string type, std::shared_ptr<HurryUpEventDataVO> data = nullptr)
        : plat::Event(std::move(type)), _data(std::move(data)) {}

    const std::shared_ptr<HurryUpEventDataVO>& data() const { return _data; }

  private:
    std::shared_ptr<HurryUpEventDataVO> _data;
};

}  // namespace qm
