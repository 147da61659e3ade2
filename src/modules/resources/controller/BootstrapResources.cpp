#include "modules/resources/controller/BootstrapResources.h"

#include "modules/resources/model/AssetModel.h"
#include "modules/resources/model/IAssetModel.h"

namespace qm {

void BootstrapResources::execute() {
    // AssetModel itself is made on its first injection. The interface is served by the same
    // instance, so a view's mediator that asks for IAssetModel gets the model, not an error.
    context().injector().mapSingletonOf<IAssetModel, AssetModel>();
}

}  // namespace qm
