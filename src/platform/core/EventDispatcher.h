#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Trackable.h"

namespace plat {

// Identity of a listener: who listens (owner) and with what (tag). Adding the same identity twice
// for one type does nothing; removing an identity that is not there does nothing.
struct ListenerKey {
    const void* owner = nullptr;
    std::array<unsigned char, 16> tag{};

    bool operator==(const ListenerKey&) const = default;

    // Identity of a member function of an object.
    template <class T, class M>
    static ListenerKey of(const T* obj, M method) {
        static_assert(sizeof(M) <= 16, "member pointer too large for a listener tag");
        ListenerKey k;
        k.owner = obj;
        std::memcpy(k.tag.data(), &method, sizeof(M));
        return k;
    }
    // Identity from an owner and a short name ("onTick").
    static ListenerKey named(const void* owner, std::string_view name);
};

using Handler = std::function<void(Event&)>;

// Synchronous, re-entrant event dispatch. A handler may dispatch again and add or remove
// listeners, its own included: a dispatch runs over a snapshot of the listeners, skips those
// removed meanwhile and does not call those added meanwhile.
class EventDispatcher : public Trackable {
  public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher() override;

    // Member-function listener; the event is handed over as the class the method takes.
    // A listener on a Trackable owner is skipped once that owner is gone.
    template <class T, class E>
    void addEventListener(const std::string& type, T* obj, void (T::*method)(E&)) {
        static_assert(std::is_base_of_v<Event, E>);
        ListenerKey key = ListenerKey::of(obj, method);
        add(type, key, lifeOf(obj), [obj, method, type](Event& e) {
            if (E* typed = castEvent<E>(e, type)) (obj->*method)(*typed);
        });
    }
    template <class T, class E>
    void removeEventListener(const std::string& type, T* obj, void (T::*method)(E&)) {
        remove(type, ListenerKey::of(obj, method));
    }
    template <class T, class E>
    bool hasListener(const std::string& type, T* obj, void (T::*method)(E&)) const {
        return has(type, ListenerKey::of(obj, method));
    }

    // Function listener with an explicit identity.
    void addEventListener(const std::string& type, const ListenerKey& key, Handler fn,
                          const Trackable* life = nullptr);
    void removeEventListener(const std::string& type, const ListenerKey& key) { remove(type, key); }
    bool hasListenerKey(const std::string& type, const ListenerKey& key) const { return has(type, key); }

    // Typed function listener with an explicit identity.
    template <class E>
    void on(const std::string& type, const ListenerKey& key, std::function<void(E&)> fn,
            const Trackable* life = nullptr) {
        addEventListener(
            type, key,
            [fn = std::move(fn), type](Event& e) {
                if (E* typed = castEvent<E>(e, type)) fn(*typed);
            },
            life);
    }

    // Removes every listener whose owner is `owner`, on every type.
    void removeListenersOf(const void* owner);
    void removeAllListeners();

    bool hasEventListener(const std::string& type) const;
    std::size_t listenerCount(const std::string& type) const;

    // Dispatchers that have listeners of a watched type, kept up to date as listeners come and
    // go, so a per-frame broadcast finds them without searching every object; in no order. The
    // one watched type is the frame broadcast's, "enterFrame" (EnterFrameEvent).
    static const std::unordered_set<EventDispatcher*>& listening(const std::string& type);

    // Dispatches to this object's listeners, then, for a bubbling event, to each ancestor's.
    // Returns false when a listener prevented the default.
    bool dispatchEvent(Event& event);
    bool dispatchEventWith(const std::string& type, bool bubbles = false);

  protected:
    // The next object up for bubbling (display objects answer their parent).
    virtual EventDispatcher* bubbleParent() const { return nullptr; }

  private:
    struct Listener {
        ListenerKey key;
        Handler fn;
        LifeGuard life;
        bool active = true;
    };
    using List = std::vector<std::shared_ptr<Listener>>;

    void add(const std::string& type, const ListenerKey& key, LifeGuard life, Handler fn);
    // Brings the registry of a watched type up to date for this dispatcher.
    void noteListeners(const std::string& type);
    void noteAllWatched();
    void remove(const std::string& type, const ListenerKey& key);
    bool has(const std::string& type, const ListenerKey& key) const;
    void invoke(Event& event);

    template <class T>
    static LifeGuard lifeOf(T* obj) {
        if constexpr (std::is_base_of_v<Trackable, T>)
            return LifeGuard(static_cast<const Trackable*>(obj));
        else
            return LifeGuard();
    }
    template <class E>
    static E* castEvent(Event& e, const std::string& type) {
        if constexpr (std::is_same_v<E, Event>) {
            return &e;
        } else {
            E* typed = dynamic_cast<E*>(&e);
            if (!typed) reportMismatch(type, typeid(E).name());
            return typed;
        }
    }
    static void reportMismatch(const std::string& type, const char* expected);

    std::unordered_map<std::string, List> _listeners;
};

}  // namespace plat
