#include "screens/circletransition/controller/BootstrapCircleTransition.h"

#include "screens/circletransition/controller/CircleTransitionMed.h"
#include "screens/circletransition/view/CircleTransitionVC.h"

namespace qm {

void BootstrapCircleTransition::execute() {
    context().mediatorMap().mapView<CircleTransitionVC, CircleTransitionMed>();
}

}  // namespace qm
