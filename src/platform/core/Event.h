#pragma once

#include <string>

namespace plat {

class EventDispatcher;

// An event on a bus or a display object. Event types are plain strings; event classes derive
// from this and add their payload fields.
class Event {
  public:
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : _type(std::move(type)), _bubbles(bubbles), _cancelable(cancelable) {}
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    bool cancelable() const { return _cancelable; }

    // Cancels the default behaviour of a cancelable event (the Back key relies on it).
    void preventDefault() {
        if (_cancelable) _defaultPrevented = true;
    }
    bool isDefaultPrevented() const { return _defaultPrevented; }

    // Stops bubbling to further ancestors; listeners of the current object still run.
    void stopPropagation() { _stopped = true; }
    bool isPropagationStopped() const { return _stopped; }

    // Stops bubbling and the remaining listeners of the current object.
    void stopImmediatePropagation() { _stopped = _stoppedNow = true; }
    bool isImmediatePropagationStopped() const { return _stoppedNow; }

    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }

  private:
    friend class EventDispatcher;
    std::string _type;
    bool _bubbles;
    bool _cancelable;
    bool _defaultPrevented = false;
    bool _stopped = false;
    bool _stoppedNow = false;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
};

}  // namespace plat
