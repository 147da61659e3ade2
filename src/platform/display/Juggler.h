#pragma once

#include <unordered_set>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Trackable.h"

namespace plat {

// Something the juggler moves on in time (movie clips).
class Animatable {
  public:
    virtual ~Animatable() = default;
    virtual void advanceTime(double seconds) = 0;
    // Whether the next steps can change anything (a paused clip cannot): the frame loop sleeps
    // while nothing on the juggler is animating.
    virtual bool isAnimating() const { return true; }
};

// The animation clock: every frame of its Clock it advances the objects added to it. Objects
// not added do not move. An object that is gone is dropped without being touched.
class Juggler {
  public:
    static Juggler& main();

    explicit Juggler(Clock& clock = Clock::main());
    ~Juggler();
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    // Adding twice does nothing.
    void add(Animatable* object);
    void remove(Animatable* object);
    bool contains(const Animatable* object) const;
    std::size_t size() const;
    // Something added is animating.
    bool isAnimating() const;
    // Removes everything (tests start afresh).
    void purge();

    // Runs one step; objects added meanwhile wait for the next one.
    void advanceTime(double seconds);

  private:
    struct Entry {
        Animatable* object;
        LifeGuard life;
    };
    void ensureHooked();

    Clock& _clock;
    std::vector<Entry> _objects;
    CallId _frameHandler = 0;
    bool _stepping = false;
    std::unordered_set<const Animatable*> _removed;  // taken off during the running step
};

}  // namespace plat
