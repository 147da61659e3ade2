#pragma once

namespace qm {

// A network that shows the more-apps page.
class IMoreGames {
  public:
    virtual ~IMoreGames() = default;
    virtual void ShowMoreApp() = 0;
    virtual void CachMoreApp() = 0;
    virtual void start() = 0;
};

}  // namespace qm
