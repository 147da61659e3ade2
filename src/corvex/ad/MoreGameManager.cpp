#include "corvex/ad/MoreGameManager.h"

#include "corvex/core/APIManager.h"

namespace qm {

void MoreGameManager::registerModel(const std::string& moreGamePublisher,
                                    std::shared_ptr<IMoreGames> moreGameModel) {
    _moreGameModels[moreGamePublisher] = moreGameModel;
    if (moreGameModel) moreGameModel->start();
}

IMoreGames* MoreGameManager::model(const std::string& publisher) const {
    if (!APIManager::isInitialized) return nullptr;
    auto it = _moreGameModels.find(publisher);
    return it == _moreGameModels.end() ? nullptr : it->second.get();
}

void MoreGameManager::ShowMoreApp(const std::string& moreGamePublisher) {
    if (IMoreGames* m = model(moreGamePublisher)) m->ShowMoreApp();
}

void MoreGameManager::CachMoreApp(const std::string& moreGamePublisher) {
    if (IMoreGames* m = model(moreGamePublisher)) m->CachMoreApp();
}

}  // namespace qm
