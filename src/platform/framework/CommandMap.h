#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Log.h"

namespace plat {

class Context;
class Command;

// Event type -> command class. Mapped commands listen on the context bus like any listener,
// so those mapped at start-up run before handlers added later for the same type.
class CommandMap {
  public:
    explicit CommandMap(Context& context) : _context(context) {}
    CommandMap(const CommandMap&) = delete;
    CommandMap& operator=(const CommandMap&) = delete;

    template <class C>
    void mapEvent(const std::string& type, bool oneshot = false) {
        ListenerKey key = keyOf<C>();
        bus().addEventListener(type, key, [this, type, oneshot, key](Event& e) {
            if (!accepts<C>(e, type)) return;
            if (oneshot) bus().removeEventListener(type, key);
            run<C>(&e);
        });
    }
    template <class C>
    void unmapEvent(const std::string& type) {
        bus().removeEventListener(type, keyOf<C>());
    }
    template <class C>
    bool hasEventCommand(const std::string& type) const {
        return const_cast<CommandMap*>(this)->busHas(type, keyOf<C>());
    }
    void unmapAll() { bus().removeListenersOf(this); }

    // Runs a command now (bootstraps and start-up), optionally with an event.
    template <class C>
    void execute(Event* e = nullptr) {
        run<C>(e);
    }

  private:
    template <class C>
    ListenerKey keyOf() const {
        return ListenerKey::named(this, typeid(C).name());
    }
    template <class C>
    static bool accepts(Event& e, const std::string& type) {
        if constexpr (requires { typename C::EventType; }) {
            if (!dynamic_cast<typename C::EventType*>(&e)) {
                Log::line("Command for \"" + type + "\" skipped: the event is not a " +
                          typeid(typename C::EventType).name());
                return false;
            }
        }
        return true;
    }
    template <class C>
    void run(Event* e) {
        static Event empty("");
        auto cmd = std::make_unique<C>();
        prepare(*cmd, e ? e : &empty);
        cmd->execute();
    }
    void prepare(Command& cmd, Event* e);
    EventDispatcher& bus();
    bool busHas(const std::string& type, const ListenerKey& key);

    Context& _context;
};

}  // namespace plat
