#pragma once

#include "modules/particle/controller/events/ParticleEvent.h"
#include "platform/framework/Command.h"

namespace plat {
class DisplayObjectContainer;
}

namespace qm {

// Throws `amount` stars up from the event's point into the particle layer, above the screens
// and popups; they fall out of the screen under gravity while they shrink, and go when their
// motion ends. One burst sound per event. Nothing happens before the star texture is set.
class AddStarParticleCMD : public plat::CommandOf<ParticleEvent> {
  public:
    static constexpr double SCALE_DELAY = 1;  // s
    static constexpr double SCALE_TIME = 2;   // s
    static constexpr double END_SCALE = 0.2;
    static constexpr double MOTION_TIME = 3;        // s
    static constexpr double MIN_VELOCITY_X = -250;  // px/s
    static constexpr double MAX_VELOCITY_X = 250;
    static constexpr double MIN_VELOCITY_Y = -600;  // upwards
    static constexpr double MAX_VELOCITY_Y = 0;
    static constexpr double GRAVITY = 1200;  // px/s², downwards
    static constexpr double SOUND_VOLUME = 1.5;

    void execute() override;

    // Kept for callers of old; draws nothing.
    void addStarParticle(int xP, int yP);

    // One burst into `layer` (the command's work, without the bus).
    static void burst(plat::DisplayObjectContainer& layer, int pX, int pY, int amount);
};

}  // namespace qm
