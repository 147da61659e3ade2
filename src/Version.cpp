#include "Version.h"

namespace qm {

std::string Version::GET() {
    return QM_VERSION;
}

}  // namespace qm
