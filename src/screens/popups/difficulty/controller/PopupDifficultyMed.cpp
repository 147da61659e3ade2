#include "screens/popups/difficulty/controller/PopupDifficultyMed.h"

#include "platform/core/Log.h"
#include "screens/popups/difficulty/view/PopupDifficultyVC.h"

namespace qm {

void PopupDifficultyMed::onRegister() {
    PopupBaseMed::onRegister();
    auto& view = viewAs<PopupDifficultyVC>();
    initBaseContent(view);
    addViewListener(PopupDifficultyVC::NORMAL_CLICKED, &PopupDifficultyMed::onHard);
    addViewListener(PopupDifficultyVC::EASY_CLICKED, &PopupDifficultyMed::onEasy);
    view.addContent();
}

void PopupDifficultyMed::onHard(plat::Event&) {
    answer(true);
}

void PopupDifficultyMed::onEasy(plat::Event&) {
    answer(false);
}

void PopupDifficultyMed::answer(bool hard) {
    if (_answered) return;
    _answered = true;
    auto data = viewAs<PopupDifficultyVC>().data();
    if (data->callback)
        data->callback(hard);
    else
        plat::Log::line("PopupDifficulty \"" + data->header + "\" has no callback; the answer does nothing");
    close();
}

}  // namespace qm
