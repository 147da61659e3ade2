#include "modules/language/controller/BootstrapLanguage.h"

#include "modules/language/model/LanguageModel.h"
#include "platform/core/Log.h"

namespace qm {

void BootstrapLanguage::execute() {
    plat::Log::line("LANGUAGE MODEL BOOTSTRAP");
    context().injector().get<LanguageModel>();
}

}  // namespace qm
