#pragma once

#include <map>
#include <memory>
#include <string>

#include "corvex/ad/IMoreGames.h"

namespace qm {

// Forwards the more-apps requests to the publisher's model; silent before the library has
// started and for a publisher without a model.
class MoreGameManager {
  public:
    void ShowMoreApp(const std::string& moreGamePublisher);
    void CachMoreApp(const std::string& moreGamePublisher);
    // Stores the model under the name (replacing one of that name) and starts it.
    void registerModel(const std::string& moreGamePublisher, std::shared_ptr<IMoreGames> moreGameModel);

  private:
    IMoreGames* model(const std::string& publisher) const;

    std::map<std::string, std::shared_ptr<IMoreGames>> _moreGameModels;
};

}  // namespace qm
