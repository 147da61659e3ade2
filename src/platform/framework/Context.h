#pragma once

#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/framework/CommandMap.h"
#include "platform/framework/Injector.h"
#include "platform/framework/MediatorMap.h"

namespace plat {

class DisplayObjectContainer;

// The application context: one bus, the command map, the injector of singletons and the
// mediator map.
class Context {
  public:
    Context();
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    EventDispatcher& eventDispatcher() { return _bus; }
    Injector& injector() { return _injector; }
    CommandMap& commandMap() { return _commandMap; }
    MediatorMap& mediatorMap() { return _mediatorMap; }

    bool dispatch(Event& e) { return _bus.dispatchEvent(e); }

    // The root view the mediator map watches.
    void setContextView(const std::shared_ptr<DisplayObjectContainer>& view);
    std::shared_ptr<DisplayObjectContainer> contextView() const { return _contextView.lock(); }

  private:
    EventDispatcher _bus;
    // Declared so the injector's singletons go before the maps and the bus they may use.
    CommandMap _commandMap;
    MediatorMap _mediatorMap;
    Injector _injector;
    std::weak_ptr<DisplayObjectContainer> _contextView;
};

}  // namespace plat
