#pragma once

#include <map>
#include <memory>
#include <string>

#include "corvex/ad/IMoreGames.h"

namespace qm {

// The more-games pages by publisher. Before the library's start, or for a publisher without a
// model, the calls do nothing.
class MoreGameManager {
  public:
    void ShowMoreApp(const std::string& moreGamePublisher);
    void CachMoreApp(const std::string& moreGamePublisher);
    // Stores the model under the name (replacing an earlier one) and starts it at once.
    void registerModel(const std::string& moreGamePublisher, std::shared_ptr<IMoreGames> moreGameModel);

  private:
    IMoreGames* modelFor(const std::string& publisher) const;

    std::map<std::string, std::shared_ptr<IMoreGames>> _moreGameModels;
};

}  // namespace qm
