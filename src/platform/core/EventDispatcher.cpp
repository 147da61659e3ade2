#include "platform/core/EventDispatcher.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace plat {

ListenerKey ListenerKey::named(const void* owner, std::string_view name) {
    ListenerKey k;
    k.owner = owner;
    // FNV-1a over the name, spread over the tag; names are short and chosen by us.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    std::memcpy(k.tag.data(), &h, sizeof h);
    std::uint64_t len = name.size() | (1ull << 63);  // mark named keys apart from member pointers
    std::memcpy(k.tag.data() + 8, &len, sizeof len);
    return k;
}

namespace {
std::unordered_map<std::string, std::unordered_set<EventDispatcher*>>& watched() {
    static auto* w = new std::unordered_map<std::string, std::unordered_set<EventDispatcher*>>{{"enterFrame", {}}};
    return *w;
}
}  // namespace

const std::unordered_set<EventDispatcher*>& EventDispatcher::listening(const std::string& type) {
    static const std::unordered_set<EventDispatcher*> none;
    auto it = watched().find(type);
    return it == watched().end() ? none : it->second;
}

void EventDispatcher::noteListeners(const std::string& type) {
    auto it = watched().find(type);
    if (it == watched().end()) return;
    if (hasEventListener(type))
        it->second.insert(this);
    else
        it->second.erase(this);
}

void EventDispatcher::noteAllWatched() {
    for (auto& [type, set] : watched()) noteListeners(type);
}

EventDispatcher::~EventDispatcher() {
    // Snapshots still running elsewhere keep their entries alive; make sure none of them fires.
    for (auto& [type, list] : _listeners)
        for (auto& l : list) l->active = false;
    for (auto& [type, set] : watched()) set.erase(this);
}

void EventDispatcher::addEventListener(const std::string& type, const ListenerKey& key, Handler fn,
                                       const Trackable* life) {
    add(type, key, LifeGuard(life), std::move(fn));
}

void EventDispatcher::add(const std::string& type, const ListenerKey& key, LifeGuard life, Handler fn) {
    List& list = _listeners[type];
    for (const auto& l : list)
        if (l->active && l->key == key) return;
    auto entry = std::make_shared<Listener>();
    entry->key = key;
    entry->fn = std::move(fn);
    entry->life = life;
    // Copy on write: a running dispatch keeps iterating its own snapshot.
    List copy = list;
    copy.push_back(std::move(entry));
    list = std::move(copy);
    noteListeners(type);
}

void EventDispatcher::remove(const std::string& type, const ListenerKey& key) {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) return;
    List copy;
    copy.reserve(it->second.size());
    for (auto& l : it->second) {
        if (l->key == key)
            l->active = false;
        else
            copy.push_back(l);
    }
    it->second = std::move(copy);
    noteListeners(type);
}

bool EventDispatcher::has(const std::string& type, const ListenerKey& key) const {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const auto& l) { return l->active && l->key == key; });
}

void EventDispatcher::removeListenersOf(const void* owner) {
    for (auto& [type, list] : _listeners) {
        List copy;
        for (auto& l : list) {
            if (l->key.owner == owner)
                l->active = false;
            else
                copy.push_back(l);
        }
        list = std::move(copy);
    }
    noteAllWatched();
}

void EventDispatcher::removeAllListeners() {
    for (auto& [type, list] : _listeners)
        for (auto& l : list) l->active = false;
    _listeners.clear();
    noteAllWatched();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return listenerCount(type) > 0;
}

std::size_t EventDispatcher::listenerCount(const std::string& type) const {
    auto it = _listeners.find(type);
    return it == _listeners.end() ? 0 : it->second.size();
}

void EventDispatcher::invoke(Event& event) {
    auto it = _listeners.find(event.type());
    if (it == _listeners.end() || it->second.empty()) return;
    List snapshot = it->second;  // shared entries: removal marks them inactive
    LifeGuard self(this);
    event._currentTarget = this;
    for (auto& l : snapshot) {
        if (!l->active || !l->life.alive()) continue;
        l->fn(event);
        if (!self.alive() || event._stoppedNow) break;
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event._target = this;
    event._stopped = event._stoppedNow = false;
    LifeGuard self(this);
    invoke(event);
    if (event.bubbles() && self.alive()) {
        // Walk up while each step is still alive: a handler may tear the tree down.
        EventDispatcher* node = this;
        while (!event._stopped) {
            EventDispatcher* up = node->bubbleParent();
            if (!up) break;
            LifeGuard upGuard(up);
            up->invoke(event);
            if (!upGuard.alive()) break;
            node = up;
        }
    }
    event._currentTarget = nullptr;
    return !event.isDefaultPrevented();
}

bool EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles) {
    Event e(type, bubbles);
    return dispatchEvent(e);
}

void EventDispatcher::reportMismatch(const std::string& type, const char* expected) {
    Log::line("Event \"" + type + "\" dropped: the listener expects " + expected);
}

}  // namespace plat
