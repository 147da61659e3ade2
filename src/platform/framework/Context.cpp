#include "platform/framework/Context.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/framework/Command.h"

namespace plat {

Context::Context() : _commandMap(*this), _mediatorMap(*this), _injector(*this) {}

Context::~Context() {
    // Mediators and models may still talk to the bus while they go.
    _mediatorMap.removeAll();
    _injector.clear();
    _commandMap.unmapAll();
}

void Context::setContextView(const std::shared_ptr<DisplayObjectContainer>& view) {
    _contextView = view;
    _mediatorMap.watch(view);
}

void CommandMap::prepare(Command& cmd, Event* e) {
    cmd._context = &_context;
    cmd._event = e;
}

EventDispatcher& CommandMap::bus() {
    return _context.eventDispatcher();
}

bool CommandMap::busHas(const std::string& type, const ListenerKey& key) {
    return _context.eventDispatcher().hasListenerKey(type, key);
}

}  // namespace plat
