#pragma once

#include <set>
#include <string>
#include <vector>

#include "modules/db/model/SaveFailure.h"
#include "platform/core/Trackable.h"

namespace plat {
class Context;
class Event;
}  // namespace plat

namespace qm {

// Tells the player with the alert that progress could not be saved, and why: once per cause in
// a run. The game goes on either way, and the next save tries again. A failure met before
// popups can show (the saves of the start-up's load) is told once the main menu is up.
class SaveNoticeModel : public plat::Trackable {
  public:
    static inline const std::string HEADER = "Progress not saved";

    explicit SaveNoticeModel(plat::Context& context);
    ~SaveNoticeModel() override;
    SaveNoticeModel(const SaveNoticeModel&) = delete;
    SaveNoticeModel& operator=(const SaveNoticeModel&) = delete;

    void saveFailed(SaveFailure cause);
    // The alert's text for a cause.
    static std::string message(SaveFailure cause);

  private:
    void onPermanentAssetsLoaded(plat::Event& e);
    void tellWaiting();
    void tell(SaveFailure cause);

    plat::Context& _context;
    std::set<SaveFailure> _told;
    std::vector<SaveFailure> _waiting;
};

}  // namespace qm
