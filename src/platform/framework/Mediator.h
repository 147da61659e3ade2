#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Trackable.h"
#include "platform/display/DisplayObject.h"
#include "platform/framework/Injector.h"

namespace plat {

class Context;

// Stands between one view and the bus. Created and registered while its view is being added
// to the display; removed at the end of the frame in which the view left it. Listeners added
// through it are taken off again when it is removed.
class Mediator : public Trackable {
  public:
    virtual ~Mediator();

    virtual void onRegister() {}
    virtual void onRemove() {}

    DisplayObject* viewComponent() const { return _view.get(); }
    // The view is there and not disposed.
    bool isViewLive() const { return _view && !_view->isDisposed(); }

  protected:
    Context& context() { return *_context; }
    EventDispatcher& eventDispatcher();
    bool dispatch(Event& e);
    Injector& injector();
    template <class T>
    T& inject() {
        return injector().get<T>();
    }

    // Bus listener, removed with the mediator. It is not called once the view has been
    // disposed: the mediator of a view that left the display stays until the frame ends, and
    // must not act on what is left of its view meanwhile.
    template <class T, class E>
    void addContextListener(const std::string& type, void (T::*method)(E&)) {
        T* self = static_cast<T*>(this);
        const ListenerKey key = ListenerKey::of(self, method);
        eventDispatcher().on<E>(
            type, key,
            [self, method](E& e) {
                if (self->isViewLive()) (self->*method)(e);
            },
            self);
        remember(_contextKeys, type, key);
    }
    template <class T, class E>
    void removeContextListener(const std::string& type, void (T::*method)(E&)) {
        eventDispatcher().removeEventListener(type, static_cast<T*>(this), method);
        forget(_contextKeys, type, ListenerKey::of(static_cast<T*>(this), method));
    }
    // View listener, removed with the mediator.
    template <class T, class E>
    void addViewListener(const std::string& type, void (T::*method)(E&)) {
        _view->addEventListener(type, static_cast<T*>(this), method);
        remember(_viewKeys, type, ListenerKey::of(static_cast<T*>(this), method));
    }
    template <class T, class E>
    void removeViewListener(const std::string& type, void (T::*method)(E&)) {
        _view->removeEventListener(type, static_cast<T*>(this), method);
        forget(_viewKeys, type, ListenerKey::of(static_cast<T*>(this), method));
    }

  private:
    friend class MediatorMap;
    using KeyList = std::vector<std::pair<std::string, ListenerKey>>;
    // Listeners added and removed over and over are remembered once.
    static void remember(KeyList& keys, const std::string& type, const ListenerKey& key);
    static void forget(KeyList& keys, const std::string& type, const ListenerKey& key);
    void detachListeners();

    Context* _context = nullptr;
    std::shared_ptr<DisplayObject> _view;
    KeyList _contextKeys;
    KeyList _viewKeys;
};

// A mediator that knows its view's class.
template <class V>
class MediatorOf : public Mediator {
  public:
    V& view() const { return *static_cast<V*>(viewComponent()); }
};

}  // namespace plat
