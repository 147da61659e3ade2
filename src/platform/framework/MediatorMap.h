#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/framework/Mediator.h"

namespace plat {

class Context;
class Mediator;
class DisplayObjectContainer;

// View class -> mediator class, by the view's exact class. A mediator is created and
// registered synchronously while its view is added to the stage; it is removed at the end of
// the frame in which the view left the stage (unless it came back meanwhile).
class MediatorMap : public StageObserver {
  public:
    explicit MediatorMap(Context& context) : _context(context) {}
    ~MediatorMap() override;
    MediatorMap(const MediatorMap&) = delete;
    MediatorMap& operator=(const MediatorMap&) = delete;

    template <class V, class M>
    void mapView() {
        _factories[std::type_index(typeid(V))] = [] { return std::unique_ptr<Mediator>(new M()); };
    }
    template <class V>
    void unmapView() {
        _factories.erase(std::type_index(typeid(V)));
    }
    template <class V>
    bool hasMapping() const {
        return _factories.count(std::type_index(typeid(V))) != 0;
    }

    // Creates the mapped mediator of a view now (for views outside the watched stage).
    Mediator* createMediator(DisplayObject& view);
    void removeMediatorByView(DisplayObject& view);
    Mediator* retrieveMediator(const DisplayObject& view) const;
    bool hasMediatorForView(const DisplayObject& view) const { return retrieveMediator(view) != nullptr; }
    std::size_t mediatorCount() const { return _mediators.size(); }

    void watch(const std::shared_ptr<DisplayObjectContainer>& contextView);
    void removeAll();

    void objectAddedToStage(DisplayObject& object) override;
    void objectRemovedFromStage(DisplayObject& object) override;

  private:
    Context& _context;
    std::unordered_map<std::type_index, std::function<std::unique_ptr<Mediator>()>> _factories;
    std::unordered_map<const DisplayObject*, std::unique_ptr<Mediator>> _mediators;
    std::vector<const DisplayObject*> _leaving;  // left the stage this frame
    std::weak_ptr<char> _pendingCleanup;         // expires once the queued clean-up ran or was dropped
    std::weak_ptr<Stage> _stage;                 // the stage may go before the context
    std::weak_ptr<DisplayObjectContainer> _contextView;
    std::unique_ptr<Trackable> _lifeTracker = std::make_unique<Trackable>();
};

}  // namespace plat
