#include "platform/framework/MediatorMap.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/framework/Context.h"
#include "platform/framework/Mediator.h"

namespace plat {

Mediator::~Mediator() = default;

EventDispatcher& Mediator::eventDispatcher() {
    return _context->eventDispatcher();
}

bool Mediator::dispatch(Event& e) {
    return _context->dispatch(e);
}

Injector& Mediator::injector() {
    return _context->injector();
}

void Mediator::remember(KeyList& keys, const std::string& type, const ListenerKey& key) {
    for (const auto& [t, k] : keys)
        if (t == type && k == key) return;
    keys.emplace_back(type, key);
}

void Mediator::forget(KeyList& keys, const std::string& type, const ListenerKey& key) {
    std::erase_if(keys, [&](const auto& entry) { return entry.first == type && entry.second == key; });
}

void Mediator::detachListeners() {
    for (auto& [type, key] : _contextKeys) _context->eventDispatcher().removeEventListener(type, key);
    for (auto& [type, key] : _viewKeys) _view->removeEventListener(type, key);
    _contextKeys.clear();
    _viewKeys.clear();
}

MediatorMap::~MediatorMap() {
    _lifeTracker.reset();
    if (auto s = _stage.lock()) s->removeObserver(this);
}

void MediatorMap::watch(const std::shared_ptr<DisplayObjectContainer>& contextView) {
    if (auto s = _stage.lock()) s->removeObserver(this);
    _contextView = contextView;
    Stage* stage = contextView ? contextView->stage() : nullptr;
    if (auto* s = dynamic_cast<Stage*>(contextView.get())) stage = s;
    _stage = stage ? stage->sharedAs<Stage>() : nullptr;
    if (stage) {
        stage->addObserver(this);
    } else if (contextView) {
        // Not on the stage yet: start watching when it gets there.
        std::weak_ptr<DisplayObjectContainer> weakView = contextView;
        contextView->addEventListener(
            DisplayObject::ADDED_TO_STAGE, ListenerKey::named(this, "watch"),
            [this, weakView](Event&) {
                auto v = weakView.lock();
                if (!v || !_stage.expired()) return;
                v->removeEventListener(DisplayObject::ADDED_TO_STAGE, ListenerKey::named(this, "watch"));
                watch(v);
            },
            _lifeTracker.get());
    }
}

Mediator* MediatorMap::createMediator(DisplayObject& view) {
    if (Mediator* m = retrieveMediator(view)) return m;
    auto f = _factories.find(std::type_index(typeid(view)));
    if (f == _factories.end()) return nullptr;
    std::unique_ptr<Mediator> m = f->second();
    m->_context = &_context;
    m->_view = view.shared_from_this();
    Mediator* raw = m.get();
    _mediators[&view] = std::move(m);
    raw->onRegister();
    return raw;
}

Mediator* MediatorMap::retrieveMediator(const DisplayObject& view) const {
    auto it = _mediators.find(&view);
    return it == _mediators.end() ? nullptr : it->second.get();
}

void MediatorMap::removeMediatorByView(DisplayObject& view) {
    auto it = _mediators.find(&view);
    if (it == _mediators.end()) return;
    std::unique_ptr<Mediator> m = std::move(it->second);
    _mediators.erase(it);
    m->detachListeners();
    m->onRemove();
    // The mediator held its view alive until now.
}

void MediatorMap::objectAddedToStage(DisplayObject& object) {
    std::erase(_leaving, &object);
    if (!retrieveMediator(object)) createMediator(object);
}

void MediatorMap::objectRemovedFromStage(DisplayObject& object) {
    if (!retrieveMediator(object)) return;
    _leaving.push_back(&object);
    // The queued work holds the only reference to its token: while the token lives the clean-up
    // is on its way; once the work has run or the clock dropped it, a new one is queued.
    if (!_pendingCleanup.expired()) return;
    auto token = std::make_shared<char>(0);
    _pendingCleanup = token;
    LifeGuard life(_lifeTracker.get());
    Clock::main().callAtFrameEnd([this, life, token] {
        if (!life.alive()) return;
        _pendingCleanup.reset();  // views leaving during this clean-up queue the next one
        auto leaving = std::move(_leaving);
        _leaving.clear();
        for (const DisplayObject* v : leaving) {
            auto it = _mediators.find(v);
            if (it == _mediators.end()) continue;
            DisplayObject* view = const_cast<DisplayObject*>(v);
            if (view->onStage()) continue;  // came back within the frame
            removeMediatorByView(*view);
        }
    });
}

void MediatorMap::removeAll() {
    while (!_mediators.empty()) {
        DisplayObject* v = const_cast<DisplayObject*>(_mediators.begin()->first);
        removeMediatorByView(*v);
    }
    _leaving.clear();
}

}  // namespace plat
