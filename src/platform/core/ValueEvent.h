#pragma once

#include <string>
#include <utility>

#include "platform/core/Event.h"

namespace plat {

// An event that carries one value (a view reporting a choice: a power-up type, a volume).
template <class T>
class ValueEvent : public Event {
  public:
    ValueEvent(std::string type, T value, bool bubbles = false)
        : Event(std::move(type), bubbles), _value(std::move(value)) {}

    const T& data() const { return _value; }

  private:
    T _value;
};

}  // namespace plat
