#pragma once

#include "platform/core/Event.h"
#include "platform/framework/Context.h"

namespace plat {

// A command runs once per event it is mapped to: created, executed synchronously inside the
// dispatch, then dropped.
class Command {
  public:
    virtual ~Command() = default;
    virtual void execute() = 0;

  protected:
    Context& context() { return *_context; }
    // The triggering event; a command run directly (a bootstrap) gets an empty event.
    Event& event() { return *_event; }
    bool dispatch(Event& e) { return _context->dispatch(e); }
    EventDispatcher& eventDispatcher() { return _context->eventDispatcher(); }
    template <class T>
    T& inject() {
        return _context->injector().get<T>();
    }

  private:
    friend class CommandMap;
    Context* _context = nullptr;
    Event* _event = nullptr;
};

// A command that takes its triggering event with its own class; the command map checks the
// class before creating the command.
template <class E>
class CommandOf : public Command {
  public:
    using EventType = E;

  protected:
    E& event() { return static_cast<E&>(Command::event()); }
};

}  // namespace plat
