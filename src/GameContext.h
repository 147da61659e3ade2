#pragma once

#include <string>
#include <vector>

#include "platform/core/Trackable.h"
#include "platform/framework/Context.h"

namespace plat {
class DisplayObjectContainer;
class Event;
}  // namespace plat

namespace qm {

// The application context. Its start-up runs every module's bootstrap command once, in a
// fixed order (the screen manager's first, since every screen registration is a bus event it
// maps), and StartUpCMD last.
class GameContext : public plat::Context, public plat::Trackable {
  public:
    static inline const std::string STARTUP_COMPLETE = "startupComplete";
    static inline const std::string SHUTDOWN_COMPLETE = "shutdownComplete";

    // With autoStartup the context starts once the view is on the stage (at once when it is
    // already there).
    explicit GameContext(plat::DisplayObjectContainer* contextView = nullptr, bool autoStartup = true);
    ~GameContext() override;

    // Maps the start-up commands to "startupComplete", one shot each, in order, and raises it.
    virtual void startup();
    // Only raises "shutdownComplete"; nothing calls it.
    virtual void shutdown();
    bool isStarted() const { return _started; }

    // One start-up command: its name and how it is mapped; modules not in this build have no
    // mapping and are skipped.
    struct StartupStep {
        const char* name;
        void (*map)(plat::CommandMap& commands);
    };
    // The whole start-up, in its fixed order (26 bootstraps, then StartUpCMD).
    static const std::vector<StartupStep>& startupSteps();
    // The names of the start-up commands run so far, in the order they ran.
    const std::vector<std::string>& executedStartupSteps() const { return _executed; }
    void noteStartupStep(const std::string& name) { _executed.push_back(name); }

  private:
    void onViewAddedToStage(plat::Event& e);

    plat::DisplayObjectContainer* _view;
    bool _started = false;
    std::vector<std::string> _executed;
};

}  // namespace qm
