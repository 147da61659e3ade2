#pragma once

namespace plat {
class Injector;
}

namespace qm {

class DBConnectorModel;

// Holds the game's saves for a scope: every "DbEvent_SaveGame" raised inside it reaches the file
// as one commit when the scope ends (DBConnectorModel::beginGroup). Without an open save store
// (before the load, or a context that has none) it holds nothing.
class SaveGroup {
  public:
    explicit SaveGroup(plat::Injector& injector);
    ~SaveGroup();
    SaveGroup(const SaveGroup&) = delete;
    SaveGroup& operator=(const SaveGroup&) = delete;

    // Ends the group now; false when its commit failed.
    bool end();

  private:
    DBConnectorModel* _db = nullptr;
};

}  // namespace qm
