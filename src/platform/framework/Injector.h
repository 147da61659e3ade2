#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace plat {

class Context;

// Singletons of the context: each is created on first injection and lives as long as the
// context. Interfaces can be mapped to an implementation; tests can put a ready instance in.
class Injector {
  public:
    explicit Injector(Context& context) : _context(context) {}
    Injector(const Injector&) = delete;
    Injector& operator=(const Injector&) = delete;
    ~Injector() { clear(); }

    template <class T>
    T& get() {
        auto key = std::type_index(typeid(T));
        if (auto it = _instances.find(key); it != _instances.end()) return *static_cast<T*>(it->second.get());
        if (auto f = _factories.find(key); f != _factories.end()) {
            std::shared_ptr<void> made = f->second();
            store(key, made);
            return *static_cast<T*>(made.get());
        }
        if constexpr (std::is_abstract_v<T>) {
            throw std::logic_error(std::string("no implementation mapped for ") + typeid(T).name());
        } else {
            std::shared_ptr<T> made = create<T>();
            store(key, made);
            return *made;
        }
    }

    // `I` is served by one `Impl`, created on first injection of either.
    template <class I, class Impl>
    void mapSingletonOf() {
        static_assert(std::is_base_of_v<I, Impl>);
        _factories[std::type_index(typeid(I))] = [this]() -> std::shared_ptr<void> {
            Impl& impl = get<Impl>();
            std::shared_ptr<I> alias(std::shared_ptr<void>(), static_cast<I*>(&impl));
            return alias;
        };
    }

    template <class T>
    void mapValue(std::shared_ptr<T> value) {
        auto key = std::type_index(typeid(T));
        _instances.erase(key);
        store(key, std::move(value));
    }

    template <class T>
    bool hasInstance() const {
        return _instances.count(std::type_index(typeid(T))) != 0;
    }

    // Whether get<T>() can answer without making a new T: an instance or a mapping exists.
    template <class T>
    bool hasMapping() const {
        auto key = std::type_index(typeid(T));
        return _instances.count(key) != 0 || _factories.count(key) != 0;
    }

    // Destroys the singletons, the latest first.
    void clear() {
        while (!_order.empty()) {
            auto key = _order.back();
            _order.pop_back();
            auto it = _instances.find(key);
            if (it == _instances.end()) continue;
            std::shared_ptr<void> keep = std::move(it->second);
            _instances.erase(it);
            keep.reset();
        }
        _instances.clear();
    }

  private:
    template <class T>
    std::shared_ptr<T> create() {
        if constexpr (std::is_constructible_v<T, Context&>)
            return std::make_shared<T>(_context);
        else
            return std::make_shared<T>();
    }
    void store(std::type_index key, std::shared_ptr<void> value) {
        _instances[key] = std::move(value);
        _order.push_back(key);
    }

    Context& _context;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _instances;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>()>> _factories;
    std::vector<std::type_index> _order;
};

}  // namespace plat
