#include "corvex/core/APIManager.h"

namespace qm {

APIManager& APIManager::instance() {
    static APIManager manager;
    return manager;
}

}  // namespace qm
