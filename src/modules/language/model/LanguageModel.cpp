#include "modules/language/model/LanguageModel.h"

#include "modules/language/model/LanguageManager.h"

namespace qm {

LanguageModel::LanguageModel() {
    LanguageManager::setLang(LanguageManager::US);
}

}  // namespace qm
