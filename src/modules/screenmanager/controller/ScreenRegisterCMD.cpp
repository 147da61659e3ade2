#include "modules/screenmanager/controller/ScreenRegisterCMD.h"

#include "modules/screenmanager/model/ScreenManagerModel.h"

namespace qm {

void ScreenRegisterCMD::execute() {
    inject<ScreenManagerModel>().registerScreens(event().screenName(), event().screenClass());
}

}  // namespace qm
