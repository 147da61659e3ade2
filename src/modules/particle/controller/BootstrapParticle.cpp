#include "modules/particle/controller/BootstrapParticle.h"

#include "modules/particle/controller/AddStarParticleCMD.h"

namespace qm {

void BootstrapParticle::execute() {
    context().commandMap().mapEvent<AddStarParticleCMD>(ParticleEvent::ADD_STAR);
}

}  // namespace qm
