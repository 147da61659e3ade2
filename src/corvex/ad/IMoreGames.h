#pragma once

namespace qm {

// A network that shows a page of the publisher's other games.
class IMoreGames {
  public:
    virtual ~IMoreGames() = default;
    virtual void ShowMoreApp() = 0;
    virtual void CachMoreApp() = 0;
    virtual void start() = 0;
};

}  // namespace qm
