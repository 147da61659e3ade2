#pragma once

#include <memory>

namespace plat {

// Gives an object a life token that outlives it as an expired weak pointer, so timers, delayed
// calls, tweens and listeners aimed at it can tell, without touching it, that it is gone.
class Trackable {
  public:
    Trackable() : _life(std::make_shared<char>(0)) {}
    // A copy is a new object with its own life.
    Trackable(const Trackable&) : _life(std::make_shared<char>(0)) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

    std::weak_ptr<void> lifeToken() const { return _life; }

  private:
    std::shared_ptr<char> _life;
};

// A weak handle on a Trackable: true while the object lives.
class LifeGuard {
  public:
    LifeGuard() = default;
    explicit LifeGuard(const Trackable* t)
        : _token(t ? t->lifeToken() : std::weak_ptr<void>()), _set(t != nullptr) {}
    bool alive() const { return !_set || !_token.expired(); }
    bool isSet() const { return _set; }

  private:
    std::weak_ptr<void> _token;
    bool _set = false;
};

}  // namespace plat
