#include "corvex/ad/MoreGameManager.h"

#include "corvex/core/APIManager.h"

namespace qm {

IMoreGames* MoreGameManager::modelFor(const std::string& publisher) const {
    if (!APIManager::isInitialized) return nullptr;
    auto it = _moreGameModels.find(publisher);
    return it == _moreGameModels.end() ? nullptr : it->second.get();
}

void MoreGameManager::ShowMoreApp(const std::string& moreGamePublisher) {
    if (auto* model = modelFor(moreGamePublisher)) model->ShowMoreApp();
}

void MoreGameManager::CachMoreApp(const std::string& moreGamePublisher) {
    if (auto* model = modelFor(moreGamePublisher)) model->CachMoreApp();
}

void MoreGameManager::registerModel(const std::string& moreGamePublisher,
                                    std::shared_ptr<IMoreGames> moreGameModel) {
    if (!moreGameModel) return;
    _moreGameModels[moreGamePublisher] = moreGameModel;
    moreGameModel->start();
}

}  // namespace qm
